/*
 * Plays the reward chest through the loaded scenes, with an activity that answers a video request
 * with a chosen outcome after a delay. The usual path is loadMenu, chooseLevelOne and tapChest, in
 * that order, because the chest comes up only once level 1 is chosen. Results are read from the
 * gold in Settings and from the activity's list of calls. The last test leaves the chest aside and
 * compares the native advert's rectangle with the buttons of both scenes.
 */
#include <string>

#include "app/runner/stand_in_advert_view.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenario/building_scenario.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/ads/bridge/ad_module_manager.h"
#include "src/ads/bridge/chest_panel.h"
#include "src/common/instance.h"

namespace nw::scenario {
namespace {

using game::QAVR::AdModule::AdModuleManager;
using game::QAVR::AdModule::ChestPanel;

class RewardChestScenario : public BuildingScenario {
 protected:
  // Reads outcome at the moment of the call, so a test that changes outcome afterwards has to
  // build a new activity from these settings, as the editor test does.
  DesktopActivitySettings activitySettings() const override {
    DesktopActivitySettings s;
    s.EnableAD = true;
    s.rewardOutcome = outcome;
    s.rewardDelay = 1.5f;
    return s;
  }
  // The platform and both singletons are static state that a test leaves behind; without this the
  // next test would start on the Editor platform or find the ad objects of a world that is gone.
  void TearDown() override {
    Application::setPlatform(RuntimePlatform::Desktop);
    game::Singleton<game::AdEmpty>::clear();
    game::Singleton<AdModuleManager>::clear();
    BuildingScenario::TearDown();
  }
  void loadMenu() {
    std::string error;
    ASSERT_TRUE(world().loadSceneNow(0, &error)) << error;
    step();
  }
  /// The title's start, then level 1; the chest comes 0.3 s later.
  void chooseLevelOne() {
    ASSERT_EQ(UI::tapButtonOn("StartButton").result, TapResult::Clicked);
    step();
    ASSERT_EQ(UI::tapButtonOn("Level1Button").result, TapResult::Clicked);
    // 0.4 s leaves a margin of 0.1 s over the chest's delay of 0.3 s.
    play(0.4f);
  }
  // Null covers both cases, no panel registered with the manager and a panel that is hidden itself
  // or through a parent, so a test can read null as no chest on the screen.
  ChestPanel* shownPanel() {
    ChestPanel* panel = AdModuleManager::Instance()->currentChestPanel.get();
    return panel && panel->gameObject().activeInHierarchy() ? panel : nullptr;
  }
  int gold() { return Settings::getInt(game::keys::kGold, 0); }
  /// Taps the chest as a finger would, `taps` times, one every 0.05 s.
  void tapChest(int taps) {
    for (int i = 0; i < taps; ++i) {
      // A failed ASSERT leaves only this helper, not the calling test; the tap number in the
      // message tells how far it got.
      ASSERT_EQ(UI::tapButtonOn("Chest").result, TapResult::Clicked) << "tap " << i;
      play(0.05f);
    }
  }

  std::string outcome = "Reward";
};

TEST_F(RewardChestScenario, TheShippedBridgeCarriesItsDialogsAndLoadingScreens) {
  loadMenu();
  game::AdEmpty* bridge = game::AdEmpty::Instance();
  ASSERT_NE(bridge, nullptr);
  EXPECT_TRUE(bridge->AdTag);
  ASSERT_NE(bridge->RewardDialog(), nullptr);
  ASSERT_NE(bridge->LoopDialog(), nullptr);
  ASSERT_NE(bridge->DialogText(), nullptr);
  EXPECT_NE(bridge->m_Canvas(), nullptr);
  for (SceneObject* dialog : {bridge->RewardDialog(), bridge->LoopDialog()}) {
    EXPECT_FALSE(dialog->activeSelf());
    for (const char* b : {"Button_No", "Button_Yes"}) {
      SceneObject* o = dialog->findChild(b);
      ASSERT_NE(o, nullptr) << b;
      EXPECT_NE(o->getComponent<Button>(), nullptr);
    }
  }
  ASSERT_TRUE(bridge->Loading1.get());
  ASSERT_TRUE(bridge->Loading2.get());
  EXPECT_NE(bridge->Loading1->getComponent<Image>(), nullptr);
}

TEST_F(RewardChestScenario, OnTheDesktopQuickTapsOpenTheChestForFiveHundredGoldOnce) {
  Settings::setInt(game::keys::kGold, 40);
  loadMenu();
  chooseLevelOne();
  ChestPanel* panel = shownPanel();
  ASSERT_NE(panel, nullptr) << "EnableAD from the activity lets the chest through";
  EXPECT_EQ(panel->gameObject().name(), "ChestPanel_H");
  EXPECT_EQ(UI::tapButtonOn("PlayButton").result, TapResult::Covered) << "the chest covers the menu";
  // 45 taps at 0.05 s each last 2.25 s; the further 0.7 s lets the opening finish before the gold
  // is read.
  tapChest(45);
  play(0.7f);
  EXPECT_TRUE(panel->chestIsOpen);
  // The 40 set at the start plus the chest's 500.
  EXPECT_EQ(gold(), 540);
  EXPECT_TRUE(activity->callsTo("ADShowReward").empty()) << "no video is asked for off Android";
  SceneObject* tip = panel->TipRewardPanel.get();
  ASSERT_TRUE(tip && tip->activeInHierarchy());
  EXPECT_EQ(tip->findChild("RewardText")->getComponent<Text>()->text, "恭喜你获得500金钱");
  ASSERT_EQ(UI::tapButtonOn("TipOkButton").result, TapResult::Clicked);
  step();
  EXPECT_EQ(shownPanel(), nullptr);
  // Read again after the tip is closed, so that a second payment on closing would show as 1040.
  EXPECT_EQ(gold(), 540);
  EXPECT_EQ(UI::tapButtonOn("PlayButton").result, TapResult::Clicked) << "the menu is reachable again";
}

TEST_F(RewardChestScenario, InTheEditorAVideoPastAQuarterOpensTheChestWatchedOrNot) {
  for (const char* result : {"Reward", "fail"}) {
    SCOPED_TRACE(result);
    outcome = result;
    // The settings are taken when the activity is built, so each outcome needs its own, installed
    // before the menu loads.
    activity = std::make_shared<DesktopActivity>(activitySettings());
    PlatformServices::setActivity(activity);
    Application::setPlatform(RuntimePlatform::Editor);
    Settings::setInt(game::keys::kGold, 0);
    loadMenu();
    // EnableAD is not read in the editor; the activity's entry point switches it on.
    ASSERT_TRUE(world().deliverMessage("AdModuleManager", "SetEnableAD", "true"));
    chooseLevelOne();
    ChestPanel* panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    // 14 taps are enough for the video to be asked for but not for the chest to open, which leaves
    // the rest of the bar to the video's end.
    tapChest(14);
    play(0.3f);
    ASSERT_EQ(activity->callsTo("ADShowReward").size(), 1u);
    EXPECT_EQ(activity->callsTo("ADShowReward")[0].args, std::vector<std::string>{"宝箱激励"});
    EXPECT_FALSE(panel->chestIsOpen);
    // Longer than the activity's rewardDelay of 1.5 s, so the answer has arrived by now.
    play(2.0f);
    EXPECT_TRUE(panel->chestIsOpen) << "the video's end fills the bar";
    EXPECT_EQ(gold(), 500);
    // One more second shows that neither the payment nor the request is repeated.
    play(1.0f);
    EXPECT_EQ(gold(), 500);
    EXPECT_EQ(activity->callsTo("ADShowReward").size(), 1u);
    // The next pass loads the menu afresh; the world goes first, then the singletons that point
    // into it.
    World::reset();
    game::Singleton<game::AdEmpty>::clear();
    game::Singleton<AdModuleManager>::clear();
  }
}

/// Every button under `o`, shown or hidden, by its path.
void collectButtons(const SceneObject& o, const std::string& path,
                    std::vector<std::pair<std::string, Button*>>& out) {
  // A root named Canvas gives "Canvas" and its child Play gives "Canvas/Play", so a failure names
  // the exact button. Parents are listed before their children.
  const std::string here = path.empty() ? o.name() : path + "/" + o.name();
  if (Button* b = o.getComponent<Button>()) out.push_back({here, b});
  for (const auto& child : o.children()) collectButtons(*child, here, out);
}

TEST_F(RewardChestScenario, TheNativeStandInCoversNoControlOfTheMenuOrTheLevel) {
  runner::StandInAdvertView view;
  world().addSystem(&view);
  for (int scene : {0, 1}) {
    SCOPED_TRACE(scene);
    std::string error;
    ASSERT_TRUE(world().loadSceneNow(scene, &error)) << error;
    step();
    CurrentActivity::call("ADShowNative");
    step();
    SceneObject* panel = nullptr;
    for (SceneObject* root : world().allRoots())
      if (root->name() == "StandInAdverts" && !root->children().empty())
        panel = root->children().back().get();
    ASSERT_NE(panel, nullptr);
    const Rect advert = panel->getComponent<RectTransform>()->screenRect();
    std::vector<std::pair<std::string, Button*>> buttons;
    for (SceneObject* root : world().allRoots())
      if (root->name() != "StandInAdverts") collectButtons(*root, "", buttons);
    ASSERT_FALSE(buttons.empty());
    for (const auto& [path, button] : buttons) {
      const RectTransform* rect = button->getComponent<RectTransform>();
      // A button without a RectTransform has no screen rectangle to compare.
      if (!rect) continue;
      const Rect r = rect->screenRect();
      // The comparisons are strict, so rectangles that only share an edge do not overlap: a button
      // ending at x = 100 beside an advert starting at x = 100 passes.
      const bool overlaps =
          r.x < advert.xMax() && advert.x < r.xMax() && r.y < advert.yMax() && advert.y < r.yMax();
      EXPECT_FALSE(overlaps) << path;
    }
  }
  world().removeSystem(&view);
}

}  // namespace
}  // namespace nw::scenario
