/*
 * Checks how the cross-promotion button cycles its icons and flash, and what the rewarded-video
 * button pays when a message reaches it. The fixture builds the button with its icons, caption and
 * flash, wakes the scene and runs one frame, so a test begins with the first icon already shown.
 * From there the tests move time on with runFor and read the results back from the widgets and the
 * menu.
 */
#include <gtest/gtest.h>

#include "ad_bridge_fixture.h"
#include "engine/ui/image.h"
#include "src/ads/framework/zur_hz_btn_reward.h"
#include "src/ads/framework/zur_hz_crosspromo.h"
#include "src/menu/menu_manager.h"

namespace nw::game::test {
namespace {

/// A cross-promotion button with `icons` icons (pictures "icon0", "icon1", ...), its caption and flash.
class CrosspromoTest : public BridgeTest {
 protected:
  ZURHZCrosspromo* makeButton(int icons) {
    SceneObject* o = make("Crosspromo");
    button = o->addComponent<Image>();
    auto* promo = o->addComponent<ZURHZCrosspromo>();
    for (int i = 0; i < icons; ++i) {
      auto* icon = make("Icon" + std::to_string(i), o)->addComponent<Image>();
      icon->sprite = "icon" + std::to_string(i);
      promo->iconsGp.push_back(icon);
    }
    caption = make("Caption", o);
    promo->text = caption;
    flash = make("Flash", o)->addComponent<Image>();
    promo->flashFx = flash;
    wake();
    step();
    return promo;
  }
  Image* button = nullptr;
  Image* flash = nullptr;
  SceneObject* caption = nullptr;
};

TEST_F(CrosspromoTest, IconsChangeEverySixRealSecondsWithAHalfSecondFlash) {
  makeButton(3);
  EXPECT_FALSE(caption->activeSelf());
  EXPECT_EQ(button->sprite, "icon0");
  EXPECT_EQ(flash->color, Color(0, 0, 0, 0));
  Time::setTimeScale(0);  // the button runs on real time
  const char* expected[] = {"icon1", "icon2", "icon0"};
  float wait = 5.95f;  // then 6 s after each change, less the 0.75 s spent below
  for (const char* icon : expected) {
    SCOPED_TRACE(icon);
    // Counted from the start, the first round looks at 5.95, 6.15 and 6.70 s and the second at
    // 11.90, 12.10 and 12.65 s. Each change is thus caught within a 0.2 s window, and the flash is
    // read both early and after its fade.
    runFor(wait);
    EXPECT_NE(button->sprite, icon);
    runFor(0.2f);
    EXPECT_EQ(button->sprite, icon);
    EXPECT_GT(flash->color.a, 0.5f);
    EXPECT_EQ(flash->color.r, 1);
    runFor(0.55f);
    EXPECT_FLOAT_EQ(flash->color.a, 0) << "faded in half a second";
    wait = 5.2f;
  }
}

TEST_F(CrosspromoTest, OneIconStaysAndStillFlashesAndNoIconsDoNothing) {
  makeButton(1);
  runFor(6.1f);
  EXPECT_EQ(button->sprite, "icon0");
  EXPECT_GT(flash->color.a, 0.5f);

  // From here button and flash belong to the old world, until makeButton assigns them again.
  World::reset();
  world().beginScene("Test");
  makeButton(0);
  runFor(6.1f);
  EXPECT_EQ(button->sprite, "");
  EXPECT_FLOAT_EQ(flash->color.a, 0);
}

TEST_F(CrosspromoTest, TheRewardedVideoButtonPaysTheMenusGoldAtOnceWithAdvertsOffOnADevice) {
  // Stored before the MenuManager exists; the 530 below is these 30 plus the 500 paid.
  Settings::setInt("Gold", 30);
  auto* menu = make("Menu")->addComponent<MenuManager>();
  auto* reward = make("RewardVideo")->addComponent<ZURHZbtnReward>();
  makeBridge();
  LogCapture log;
  EXPECT_TRUE(world().deliverMessage("RewardVideo", "ShowRewardedVideo", ""));
  EXPECT_EQ(menu->money(), 530);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(activity->calls.empty());
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.front().text, "强行给与500块奖励");
  EXPECT_EQ(log.lines.front().level, LogLevel::Error);

  world().destroy(&bridge->gameObject());
  step();
  reward->ShowRewardedVideo();
  EXPECT_EQ(menu->money(), 530) << "no bridge: nothing";
}

}  // namespace
}  // namespace nw::game::test
