/*
 * Taps the title menu's two advert buttons in the shipped scene and follows what comes of each: a
 * dialog, a call recorded by the activity, a frozen clock and gold in Settings for the rewarded
 * video, a splash over the title for the cross promotion. Each test loads scene 0 first, and a
 * Covered result is how it sees that something lies over the title.
 */
#include <string>

#include "scenario/building_scenario.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/ads/framework/zur_hz_crosspromo.h"
#include "src/ads/framework/zur_hz_show.h"
#include "src/common/instance.h"

namespace nw::scenario {
namespace {

class MenuAdvertButtons : public BuildingScenario {
 protected:
  // A rewarded video lasts 2 s here, so the purse can be checked before it ends (0 gold) and again
  // after 2.1 s of play (500 gold).
  DesktopActivitySettings activitySettings() const override {
    DesktopActivitySettings s;
    s.rewardDelay = 2;
    return s;
  }
  // Cleared by hand so that no AdEmpty instance from one test is found by the next.
  void TearDown() override {
    game::Singleton<game::AdEmpty>::clear();
    BuildingScenario::TearDown();
  }
  void loadMenu() {
    std::string error;
    ASSERT_TRUE(world().loadSceneNow(0, &error)) << error;
    step();
  }
  int gold() { return Settings::getInt(game::keys::kGold, 0); }
};

TEST_F(MenuAdvertButtons, TheRewardedVideoButtonAsksThenPaysFiveHundredGoldWhenTheVideoEnds) {
  loadMenu();
  game::ZURHZshow* show = game::ZURHZshow::Instance();
  ASSERT_EQ(show->rewardButtons.size(), 1u);
  EXPECT_EQ(show->rewardButtons[0]->name(), "RewardVideoButton");
  ASSERT_EQ(show->crosspromoButtons.size(), 1u);
  EXPECT_EQ(show->crosspromoButtons[0]->name(), "CrosspromoButton");
  ASSERT_EQ(UI::tapButtonOn("RewardVideoButton").result, TapResult::Clicked);
  step();
  EXPECT_EQ(UI::tapButtonOn("StartButton").result, TapResult::Covered) << "the reward dialog is up";
  ASSERT_EQ(UI::tapButtonOn("Button_Yes").result, TapResult::Clicked);
  step();
  EXPECT_EQ(Time::timeScale(), 0) << "frozen while the video plays";
  ASSERT_EQ(activity->callsTo("ADShowReward").size(), 1u);
  EXPECT_EQ(activity->callsTo("ADShowReward")[0].args, std::vector<std::string>{"Reward"});
  EXPECT_EQ(gold(), 0);
  play(2.1f);
  EXPECT_EQ(gold(), 500);
  EXPECT_EQ(Time::timeScale(), 1);
  // Three more seconds without further gold show that one video pays once.
  play(3);
  EXPECT_EQ(gold(), 500);

  ASSERT_EQ(UI::tapButtonOn("RewardVideoButton").result, TapResult::Clicked);
  step();
  ASSERT_EQ(UI::tapButtonOn("Button_No").result, TapResult::Clicked);
  play(3);
  EXPECT_EQ(gold(), 500) << "declined: nothing";
}

TEST_F(MenuAdvertButtons, TheCrossPromotionSplashLastsOneRealSecond) {
  loadMenu();
  SceneObject* button = findAny("CrosspromoButton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->activeSelf()) << "hidden while the parameters do not switch it on";
  button->setActive(true);
  step();
  auto* promo = button->getComponent<game::ZURHZCrosspromo>();
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(promo->iconsGp.size(), 3u);
  // With game time stopped, play(1.0f) can end the splash only if its second is counted in real
  // time.
  Time::setTimeScale(0);
  ASSERT_EQ(UI::tapButtonOn("CrosspromoButton").result, TapResult::Clicked);
  step();
  EXPECT_NE(world().findObjectOfType<game::ZURHZCrosspromoShow>(), nullptr);
  EXPECT_EQ(UI::tapButtonOn("StartButton").result, TapResult::Covered);
  play(1.0f);
  EXPECT_EQ(world().findObjectOfType<game::ZURHZCrosspromoShow>(), nullptr);
  EXPECT_EQ(UI::tapButtonOn("StartButton").result, TapResult::Clicked);
}

}  // namespace
}  // namespace nw::scenario
