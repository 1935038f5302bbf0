/*
 * Plays the part of a game that asks for adverts and of a player who taps through them. Requests
 * go in through CurrentActivity::call, the view runs as a system of the test world, and the
 * outcome is read back as the result of tapping buttons by name. A step() is needed after each
 * request or close before looking again, because the view acts on the change when the world steps.
 */
#include "app/runner/stand_in_advert_view.h"

#include <gtest/gtest.h>

#include "app/runner/engine_setup.h"
#include "engine/core/messages.h"
#include "engine/input/screen.h"
#include "engine/platform/desktop_activity.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/world_fixture.h"

namespace nw::runner {
namespace {

/// A game canvas with a button in the middle of the screen and one near its bottom edge, and the view of a
/// stand-in whose adverts are on.
class StandInAdvertViewTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    startEngine();
    Screen::reset();
    activity = std::make_shared<DesktopActivity>(DesktopActivitySettings{"VIVO", true, "Reward", 2.0f});
    PlatformServices::setActivity(activity);
    SceneObject* canvas = make("GameCanvas");
    auto* rect = canvas->addComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    canvas->addComponent<Canvas>()->referenceResolution = {1280, 720};
    addButton(canvas, "Middle", {0, 0});
    // The canvas is 720 units high, so 300 below its middle puts this button's centre 60 units
    // above the bottom edge.
    addButton(canvas, "Bottom", {0, -300});
    wake();
    world().addSystem(&view);
    step();
  }
  void TearDown() override {
    // The world was given the address of a fixture member, so it must let go of it before the
    // fixture is destroyed.
    world().removeSystem(&view);
    PlatformServices::reset();
    Messages::clear();
    WorldTest::TearDown();
  }
  void addButton(SceneObject* canvas, const char* name, Vec2 at) {
    SceneObject* o = make(name, canvas);
    auto* r = o->addComponent<RectTransform>();
    r->anchoredPosition = at;
    r->sizeDelta = {200, 60};
    o->addComponent<Image>();
    o->addComponent<Button>();
  }

  std::shared_ptr<DesktopActivity> activity;
  StandInAdvertView view;
};

TEST_F(StandInAdvertViewTest, ACoveringAdvertTakesTheGamesTapsUntilItsButtonOrItsTimeClosesIt) {
  EXPECT_EQ(UI::tapButtonOn("Middle").result, TapResult::Clicked);
  CurrentActivity::call("ADShowChaPing");
  step();
  EXPECT_EQ(UI::tapButtonOn("Middle").result, TapResult::Covered);
  EXPECT_EQ(UI::tapButtonOn("Bottom").result, TapResult::Covered);
  // Closing is checked at both ends: the activity no longer lists an open advert, and the game's
  // own button can be clicked again.
  ASSERT_EQ(UI::tapButtonOn("StandInAdvertClose").result, TapResult::Clicked);
  step();
  EXPECT_TRUE(activity->openAdverts(Time::realtimeSinceStartup()).empty());
  EXPECT_EQ(UI::tapButtonOn("Middle").result, TapResult::Clicked);

  CurrentActivity::call("ADShowKaiPing");
  step();
  EXPECT_EQ(UI::tapButtonOn("Middle").result, TapResult::Covered);
  // No close button is tapped here; the extra 0.1 s carries the clock past the end of the advert's
  // time.
  runFor(static_cast<float>(DesktopActivity::kSplashSeconds) + 0.1f);
  EXPECT_EQ(UI::tapButtonOn("Middle").result, TapResult::Clicked) << "gone after its time";
}

TEST_F(StandInAdvertViewTest, ANativeAdvertSitsAtTheTopEdgeClearOfTheControls) {
  CurrentActivity::call("ADShowNative");
  step();
  SceneObject* panel = world().find("StandInAdvert1");
  ASSERT_NE(panel, nullptr);
  const Rect r = panel->getComponent<RectTransform>()->screenRect();
  // Screen y grows upwards, so y + height is the panel's upper edge, allowed at most 10 pixels
  // short of the top.
  EXPECT_GE(r.y + r.height, Screen::height() - 10.0f) << "at the top";
  EXPECT_LT(r.height, Screen::height() / 8.0f);
  EXPECT_EQ(UI::tapButtonOn("Middle").result, TapResult::Clicked);
  EXPECT_EQ(UI::tapButtonOn("Bottom").result, TapResult::Clicked);
  ASSERT_EQ(UI::tapButtonOn("StandInAdvertClose").result, TapResult::Clicked);
  step();
  EXPECT_EQ(world().find("StandInAdvert1"), nullptr);
}

}  // namespace
}  // namespace nw::runner
