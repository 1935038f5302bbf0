/*
 * Drives the chest panel from the manager's gate to the paid reward. The manager picks the
 * landscape or portrait panel, decides whether it may show, and hands it a reward. Taps raise a
 * target that the bar follows, a full bar opens the chest, and a rewarded video asked for at a
 * quarter can open it early. The fixture wires both panels hidden, then wakes and steps the scene;
 * tests normally call build() and then open() before tapping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ad_bridge_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/platform/desktop_activity.h"
#include "engine/ui/image.h"
#include "src/ads/bridge/ad_button.h"
#include "src/ads/bridge/ad_module_manager.h"
#include "src/ads/bridge/chest_panel.h"

namespace nw::game::test {
namespace {

using QAVR::AdModule::AdModuleManager;
using QAVR::AdModule::ChestPanel;

// The manager singleton and the screen orientation are global, so they are cleared both before and
// after each test. A manager left from an earlier world would otherwise be found by the next one.
class ChestTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    Singleton<AdModuleManager>::clear();
    Screen::reset();
  }
  void TearDown() override {
    Singleton<AdModuleManager>::clear();
    Screen::reset();
    BridgeTest::TearDown();
  }

  /// A hidden panel with its chest, OK button, bar, animation and tip.
  ChestPanel* makePanel(const std::string& name) {
    // The parts are wired first and the panel is hidden last, so it is the manager's showing that
    // activates it. The text child must be called RewardText, since the tests find it by that
    // name.
    SceneObject* o = make(name);
    auto* panel = o->addComponent<ChestPanel>();
    SceneObject* chest = make("Chest", o);
    panel->openChestButton = chest->addComponent<Button>();
    panel->chestAnim = chest->addComponent<Animator>();
    panel->okButton = make("OK", o)->addComponent<Button>();
    SceneObject* bar = make("Bar", o);
    panel->progressBar = bar->addComponent<Image>();
    SceneObject* tip = make("Tip", o);
    make("RewardText", tip)->addComponent<Text>();
    tip->setActive(false);
    panel->TipRewardPanel = tip;
    o->setActive(false);
    return panel;
  }
  /// The manager with both panels and, unless `withBridge` is false, a bridge; awake, started.
  void build(bool withBridge = true) {
    landscape = makePanel("ChestPanel_H");
    portrait = makePanel("ChestPanel_V");
    manager = make("AdModule")->addComponent<AdModuleManager>();
    // The panels are assigned before waking, so they are in place when the manager starts.
    manager->chestPanel_H = landscape;
    manager->chestPanel_V = portrait;
    if (withBridge)
      makeBridge();
    else
      wake();
    // This frame lets the manager start and the bridge switch the log off, so that the reset after
    // it has the last word and later captures receive lines.
    step();
    Log::resetForTests();  // the bridge's first frame switched the log off
  }
  /// Shows the landscape chest with a reward that counts.
  void open() {
    // The reward goes in before the showing. The text, which the tip displays later, tells the
    // player that 500 gold was won.
    manager->AddChestPanelReward([this] { ++granted; }, "恭喜你获得500金钱");
    manager->ShowChestPanel();
    ASSERT_TRUE(landscape->gameObject().activeSelf());
  }
  // The fill on screen, which trails behind fillAmountTarget; tests compare the two separately.
  float bar() const { return landscape->progressBar->fillAmount(); }
  /// Taps the chest every `interval` s, `taps` times.
  void tapChest(int taps, float interval = 0.1f) {
    // The default pause of 0.1 s is shorter than the 0.3 s after which the target starts to drain,
    // so a run of taps adds up without loss.
    for (int i = 0; i < taps; ++i) {
      landscape->openChestButton->click();
      runFor(interval);
    }
  }
  bool tipShown() const { return landscape->TipRewardPanel->activeSelf(); }

  AdModuleManager* manager = nullptr;
  ChestPanel* landscape = nullptr;
  ChestPanel* portrait = nullptr;
  int granted = 0;
};

// Three independent rules guard a showing: activeByEnableAD needs EnableAD, showChestOnlyOnce
// needs a stored count of 0, and showChestHaveCD needs a timer that has run out. A rule that is
// switched off ignores its value, so a timer of 5 blocks only when the cool-down is on.
TEST_F(ChestTest, TheGateRefusesWithoutAdvertsAfterTheOneChestAndDuringTheCoolDown) {
  struct Case {
    bool activeByEnableAD, EnableAD, onlyOnce;
    int shownBefore;
    bool haveCD;
    float cdTimer;
    bool shown;
  };
  const Case cases[] = {
      {false, false, false, 0, false, 0, true}, {true, false, false, 0, false, 0, false},
      {true, true, false, 0, false, 0, true},   {false, false, true, 1, false, 0, false},
      {false, false, true, 0, false, 0, true},  {false, false, false, 1, false, 0, true},
      {false, false, false, 0, true, 5, false}, {false, false, false, 0, false, 5, true},
      {false, false, false, 0, true, 0, true},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.activeByEnableAD << c.EnableAD << c.onlyOnce << c.shownBefore
                                    << c.haveCD << c.cdTimer);
    // The panel is hidden before each case, or the one shown by the previous case would pass for a
    // new showing.
    landscape->gameObject().setActive(false);
    manager->activeByEnableAD = c.activeByEnableAD;
    manager->EnableAD = c.EnableAD;
    manager->showChestOnlyOnce = c.onlyOnce;
    Settings::setInt("HasBeenShowChestPanel", c.shownBefore);
    manager->showChestHaveCD = c.haveCD;
    manager->chestCDTimer = c.cdTimer;
    manager->ShowChestPanel();
    EXPECT_EQ(landscape->gameObject().activeSelf(), c.shown);
    // This second request meets what the first left behind: a stored showing for the once-only
    // rule, or a fresh cool-down. The panel is then hidden, so only the delayed form can bring it
    // back within the 0.35 s.
    manager->ShowChestPanel(0.3f);
    landscape->gameObject().setActive(false);
    runFor(0.35f);
    EXPECT_EQ(landscape->gameObject().activeSelf(), c.shown && !c.onlyOnce && !c.haveCD)
        << "the delayed form keeps the same gate, and a shown chest closes it for the once-only and the "
           "cool-down rules";
  }
}

// Showing the chest stores the count and starts the cool-down; without those records neither rule
// would stop the next showing.
TEST_F(ChestTest, OnceOnlyAndCoolDownRecordTheShowing) {
  build();
  manager->showChestOnlyOnce = true;
  manager->ShowChestPanel(0.3f);
  runFor(0.35f);
  EXPECT_EQ(Settings::getInt("HasBeenShowChestPanel"), 1);
  landscape->gameObject().setActive(false);
  manager->ShowChestPanel(0.3f);
  runFor(0.35f);
  EXPECT_FALSE(landscape->gameObject().activeSelf()) << "once per installation";

  manager->showChestOnlyOnce = false;
  manager->showChestHaveCD = true;
  manager->ShowChestPanel();
  EXPECT_FLOAT_EQ(manager->chestCDTimer, 300);
  landscape->gameObject().setActive(false);
  // The cool-down starts at 300, so 299 s leaves it closed, and the further 1.1 s brings the total
  // to 300.1 s and opens it.
  runFor(299.0f);
  manager->ShowChestPanel();
  EXPECT_FALSE(landscape->gameObject().activeSelf()) << "within 300 s of physics time";
  runFor(1.1f);
  manager->ShowChestPanel();
  EXPECT_TRUE(landscape->gameObject().activeSelf());

  landscape->gameObject().setActive(false);
  // The showing just checked began another cool-down, so that rule is switched off to leave
  // EnableAD as the only condition in play.
  manager->showChestHaveCD = false;
  manager->activeByEnableAD = true;
  manager->EnableAD = true;
  manager->ShowChestPanel(0.3f);
  // The gate is checked when the delayed showing is requested, not when its delay ends, so this
  // change comes too late to stop it.
  manager->EnableAD = false;
  runFor(0.35f);
  EXPECT_TRUE(landscape->gameObject().activeSelf()) << "a delayed chest that passed the gate still shows";
}

// The editor takes the orientation from debugScreenOrientation and a device takes it from Screen.
// Only Portrait selects the portrait panel; the other values, upside down included, fall to the
// landscape one.
TEST_F(ChestTest, OnlyUprightPortraitTakesThePortraitPanel) {
  const std::pair<ScreenOrientation, bool> cases[] = {
      {ScreenOrientation::Portrait, true},       {ScreenOrientation::PortraitUpsideDown, false},
      {ScreenOrientation::LandscapeLeft, false}, {ScreenOrientation::LandscapeRight, false},
      {ScreenOrientation::AutoRotation, false},  {ScreenOrientation::Unknown, false},
  };
  build();
  for (const auto& [orientation, portraitPanel] : cases) {
    SCOPED_TRACE(static_cast<int>(orientation));
    for (RuntimePlatform platform : {RuntimePlatform::Editor, RuntimePlatform::Android}) {
      Application::setPlatform(platform);
      // Each side gets the other's orientation, so the wrong source would pick the wrong panel.
      manager->debugScreenOrientation =
          platform == RuntimePlatform::Editor ? orientation : ScreenOrientation::AutoRotation;
      Screen::setOrientation(platform == RuntimePlatform::Editor ? ScreenOrientation::Portrait : orientation);
      // When the debug value is itself Portrait, the screen must differ from it, otherwise reading
      // the wrong source would still give the right panel.
      if (platform == RuntimePlatform::Editor && orientation == ScreenOrientation::Portrait)
        Screen::setOrientation(ScreenOrientation::LandscapeLeft);
      // Adding a reward already selects the current panel, so the choice can be checked without
      // showing anything.
      manager->AddChestPanelReward([] {}, "x");
      EXPECT_EQ(manager->currentChestPanel.get(), portraitPanel ? portrait : landscape);
    }
  }
}

TEST_F(ChestTest, QuickTapsOpenTheChestOnceAndTheTipFollows) {
  build();
  open();
  EXPECT_FLOAT_EQ(bar(), 0);
  landscape->openChestButton->click();
  EXPECT_FLOAT_EQ(landscape->fillAmountTarget, 0.025f);
  // A tap adds 0.025, so the first one and these 39 bring the target to 40 × 0.025 = 1. The extra
  // 0.2 s lets the bar catch up.
  tapChest(39);
  runFor(0.2f);
  EXPECT_TRUE(landscape->chestIsOpen);
  EXPECT_EQ(granted, 1);
  EXPECT_FALSE(landscape->rewardVideoPlayed) << "AdTag off: no video";
  // The opening is less than half a second old here, so the tip must still be hidden although the
  // reward has been granted.
  EXPECT_FALSE(tipShown());
  runFor(0.4f);
  ASSERT_TRUE(tipShown()) << "half a second after the opening";
  EXPECT_EQ(landscape->TipRewardPanel->findChild("RewardText")->getComponent<Text>()->text,
            "恭喜你获得500金钱");
  tapChest(20);
  EXPECT_EQ(granted, 1) << "an open chest pays once";
  landscape->okButton->click();
  EXPECT_FALSE(tipShown());
  EXPECT_FALSE(landscape->gameObject().activeSelf());

  manager->ShowChestPanel();
  EXPECT_FLOAT_EQ(bar(), 0) << "shown again, the panel starts empty";
  EXPECT_FALSE(landscape->chestIsOpen);
  // If enabling the panel again added a second click listener, this single tap would raise the
  // target to 0.05.
  landscape->openChestButton->click();
  EXPECT_FLOAT_EQ(landscape->fillAmountTarget, 0.025f) << "one listener per tap after re-enabling";
}

TEST_F(ChestTest, TheBarFollowsItsTargetAndTheChestSpeedsUpByQuarter) {
  // The speed rises in steps at the quarters, with the boundary belonging to the upper step: 0.249
  // gives 1 and 0.25 gives 1.5. From 0.75 up it stays at 2.5.
  const std::pair<float, float> speeds[] = {{0, 1},    {0.249f, 1},   {0.25f, 1.5f}, {0.49f, 1.5f},
                                            {0.5f, 2}, {0.75f, 2.5f}, {1, 2.5f}};
  for (const auto& [fill, speed] : speeds) EXPECT_FLOAT_EQ(ChestPanel::chestSpeedFor(fill), speed) << fill;
  build();
  open();
  landscape->fillAmountTarget = 0.6f;
  // The timer counts the time since the last tap, and draining begins above 0.3 s. Starting at
  // -100 keeps it far below that for the second or so this test runs.
  landscape->hitTimer = -100;  // no drain in this test
  world().frame(Time::fixedDeltaTime);
  // The step closes a fifth of the gap, so from 0 towards 0.6 the bar lands on 0.12. It slows as
  // it nears the target, hence the tolerance after a full second.
  EXPECT_NEAR(bar(), 0.6f * 0.2f, 1e-5) << "one step closes dt × 10 of the gap";
  runFor(1.0f);
  EXPECT_NEAR(bar(), 0.6f, 1e-3);
  // A bar at about 0.6 lies between 0.5 and 0.75, which gives speed 2.
  EXPECT_FLOAT_EQ(landscape->chestAnim->speed, 2);
}

// The target holds still for 0.3 s after a tap and then loses 0.01 per second until it reaches 0.
TEST_F(ChestTest, WithoutTapsTheTargetDrainsAfterThreeTenthsOfASecond) {
  build();
  open();
  tapChest(8, 0.05f);  // target 0.2
  const float target = landscape->fillAmountTarget;
  EXPECT_FLOAT_EQ(target, 0.2f);
  // The last tap was already followed by 0.05 s inside tapChest, so the total stays under the 0.3
  // s limit.
  runFor(0.2f);  // 0.25 s since the last tap
  EXPECT_FLOAT_EQ(landscape->fillAmountTarget, target);
  runFor(10.0f);
  // Of these 10 s, the first 0.05 s still belong to the waiting time, so 9.95 s of draining take
  // 0.2 down to about 0.1. The 30 s after that would take it below zero without the clamp.
  EXPECT_NEAR(landscape->fillAmountTarget, target - 0.01f * 9.95f, 0.002f) << "0.01 per second";
  runFor(30.0f);
  EXPECT_FLOAT_EQ(landscape->fillAmountTarget, 0) << "never below 0";
  EXPECT_FALSE(landscape->chestIsOpen);
  EXPECT_EQ(granted, 0);
}

// Runs the same chest once with a rewarded video and once with a failed one; both must open it and
// grant the reward once.
TEST_F(ChestTest, InTheEditorTheVideoAtAQuarterOpensTheChestWhateverItsOutcome) {
  for (const char* outcome : {"Reward", "fail"}) {
    SCOPED_TRACE(outcome);
    // Each outcome needs a fresh world and empty singletons, or the second pass would work with
    // the first pass's bridge and manager.
    World::reset();
    world().beginScene("Test");
    Singleton<AdEmpty>::clear();
    Singleton<AdModuleManager>::clear();
    granted = 0;
    Application::setPlatform(RuntimePlatform::Editor);
    DesktopActivitySettings settings;
    settings.rewardOutcome = outcome;
    settings.rewardDelay = 2;
    auto standIn = std::make_shared<DesktopActivity>(settings);
    // Set before build(), so the bridge and manager wake with this activity in place.
    PlatformServices::setActivity(standIn);
    build();
    // In the editor the panel's adTag comes from this debug flag, so it is set before open() shows
    // the panel.
    manager->debugAdTag = true;
    bridge->AdTag = true;  // real adverts: the request goes to the activity
    open();
    EXPECT_TRUE(landscape->adTag);
    // Twelve taps give 12 × 0.025 = 0.3, enough to pass the quarter but far from full. If the
    // chest opens later, the video did it and not the taps.
    tapChest(12);  // target 0.3: the bar passes a quarter
    runFor(0.5f);
    EXPECT_TRUE(landscape->rewardVideoPlayed);
    ASSERT_EQ(standIn->callsTo("ADShowReward").size(), 1u);
    EXPECT_EQ(standIn->callsTo("ADShowReward")[0].args, std::vector<std::string>{"宝箱激励"});
    // The request has gone out but its 2 s are not over, so asking for the video alone must not
    // open the chest.
    EXPECT_FALSE(landscape->chestIsOpen);
    runFor(1.5f);  // the video ends 2 real seconds after the request
    runFor(0.5f);
    EXPECT_TRUE(landscape->chestIsOpen);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(standIn->callsTo("ADShowReward").size(), 1u) << "asked for once";
  }
}

// Although EnableAD and AdTag are both on, this platform is neither Android nor the editor, so the
// video is refused and the chest depends on its 40 taps.
TEST_F(ChestTest, OnADeviceWithoutAdvertsNoVideoIsAskedForAndTapsStillOpenTheChest) {
  // Set before build(), because the manager reads the value once as it starts.
  activity->enableAD = true;
  build();
  EXPECT_TRUE(manager->EnableAD) << "read from the activity when the manager starts";
  bridge->AdTag = true;
  open();
  LogCapture log;
  tapChest(40);
  runFor(0.3f);
  EXPECT_TRUE(landscape->chestIsOpen);
  EXPECT_EQ(granted, 1);
  EXPECT_FALSE(landscape->rewardVideoPlayed);
  EXPECT_TRUE(activity->calls.empty()) << "only Android with EnableAD, or the editor, asks";
  // A refused request leaves rewardVideoPlayed false, so the panel asks again on later steps and
  // the line saying adverts are not enabled repeats.
  EXPECT_GT(log.count("未启用广告 EnableAD:True"), 1) << "tried again on every step";
}

// The panel registers a callback on the bridge while its video is pending. Destroying the panel
// must remove it, or a late result would reach a dead object.
TEST_F(ChestTest, ACallbackLeftByADestroyedPanelCallsNothing) {
  Application::setPlatform(RuntimePlatform::Editor);
  build();
  manager->debugAdTag = true;
  bridge->AdTag = true;
  open();
  tapChest(12);
  runFor(0.3f);
  ASSERT_TRUE(landscape->rewardVideoPlayed);
  EXPECT_EQ(bridge->RewardVideoEndCallback.size(), 1u);
  world().destroy(&landscape->gameObject());
  step();
  EXPECT_TRUE(bridge->RewardVideoEndCallback.empty()) << "the panel took its callback with it";
  // Another callback joins the emptied list and a reward is delivered, which shows that the list
  // still works and that the destroyed panel's reward is not granted.
  bridge->RewardVideoEndCallback.add([] {});
  bridge->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(granted, 0);
}

TEST_F(ChestTest, HideChestPanelReadsItsWaitSafely) {
  struct Case {
    const char* para;
    bool atOnce;
    bool logged;
  };
  // Surrounding spaces are accepted, so " 0.5 " waits like "0.5". Text that is not wholly a
  // number, such as "0.5s", hides the panel at once and logs. NaN, infinity and -1 do parse but
  // cannot be waited for, so they hide it at once without a log line.
  const Case cases[] = {{"0.5", false, false}, {" 0.5 ", false, false}, {"abc", true, true},
                        {"", true, true},      {"0.5s", true, true},    {"NaN", true, false},
                        {"inf", true, false},  {"-1", true, false}};
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.para);
    manager->ShowChestPanel();
    LogCapture log;
    manager->HideChestPanel(c.para);
    EXPECT_EQ(landscape->gameObject().activeSelf(), !c.atOnce);
    EXPECT_EQ(!log.lines.empty(), c.logged);
    // Longer than the 0.5 s wait, so by now the panel is hidden in the delayed cases too.
    runFor(0.55f);
    EXPECT_FALSE(landscape->gameObject().activeSelf());
  }
}

// Case is ignored but spaces are not trimmed, so "true " counts as false.
TEST_F(ChestTest, SetEnableADIsTrueForTrueInAnyCase) {
  build();
  const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", true}, {"True", true},
                                                {"yes", false}, {"", false},    {"true ", false}};
  for (const auto& [value, enabled] : cases) {
    // Starting from the opposite value makes a message that changes nothing fail the check.
    manager->EnableAD = !enabled;
    // The message is addressed by object name, which is the one build() gives the manager.
    EXPECT_TRUE(world().deliverMessage("AdModule", "SetEnableAD", value));
    EXPECT_EQ(manager->EnableAD, enabled) << value;
  }
}

// Goes through three starts: off the editor, where the activity's value is read; in the editor,
// where it is not; and with an activity whose read fails.
TEST_F(ChestTest, TheManagerReadsEnableADOffTheEditorAndCanShowAChestOnGameStart) {
  activity->enableAD = true;
  SceneObject* panelObject = make("ChestPanel_H");
  auto* panel = panelObject->addComponent<ChestPanel>();
  panelObject->setActive(false);
  auto* m = make("AdModule")->addComponent<AdModuleManager>();
  m->chestPanel_H = panel;
  m->showChestOnGameStart = true;
  LogCapture log;
  wake();
  step();
  EXPECT_TRUE(m->EnableAD);
  EXPECT_TRUE(log.contains("获取 EnableAD:True"));
  EXPECT_TRUE(log.contains("EnableAD : True"));
  // The game-start showing waits 3 s, so the panel is still hidden after 2.9 s and visible 0.2 s
  // later.
  runFor(2.9f);
  EXPECT_FALSE(panelObject->activeSelf());
  runFor(0.2f);
  EXPECT_TRUE(panelObject->activeSelf()) << "3 s after the start";

  World::reset();
  world().beginScene("Test");
  Singleton<AdModuleManager>::clear();
  Application::setPlatform(RuntimePlatform::Editor);
  // The capture spans all three starts, so the earlier lines must go or the check for a missing
  // line would find the first start's.
  log.clear();
  auto* editor = make("AdModule")->addComponent<AdModuleManager>();
  wake();
  step();
  EXPECT_FALSE(editor->EnableAD) << "not read in the editor";
  EXPECT_FALSE(log.contains("获取 EnableAD:True"));

  World::reset();
  world().beginScene("Test");
  Singleton<AdModuleManager>::clear();
  Application::setPlatform(RuntimePlatform::Desktop);
  PlatformServices::setActivity(nullptr);
  // Makes the read of EnableAD fail. The manager must then keep it false and log an error as its
  // first line.
  struct NoFields : CallRecordingActivity {
    ActivityValue<bool> getBool(std::string_view) override {
      return ActivityValue<bool>::failure("no field");
    }
  };
  PlatformServices::setActivity(std::make_shared<NoFields>());
  log.clear();
  auto* none = make("AdModule")->addComponent<AdModuleManager>();
  wake();
  step();
  EXPECT_FALSE(none->EnableAD);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.front().level, LogLevel::Error);
}

// The list mixes an inactive button, an empty reference and two active ones. The reward skips the
// first two, stores 1 under the key of "b" and hides that button. It stops there, so "c" stays
// locked.
TEST_F(ChestTest, TheUnlockRewardTakesTheFirstActiveButton) {
  SceneObject* hidden = make("Hidden");
  auto* first = hidden->addComponent<ADButton>();
  first->key = "a";
  hidden->setActive(false);
  SceneObject* shown = make("Shown");
  auto* second = shown->addComponent<ADButton>();
  second->key = "b";
  auto* third = make("Third")->addComponent<ADButton>();
  third->key = "c";
  build();
  manager->AddChestPanelReward(std::vector<Ref<ADButton>>{first, Ref<ADButton>{}, second, third}, "解锁");
  ASSERT_TRUE(landscape->videoRewardAction);
  // The reward is run directly, which tests the unlocking without tapping a chest open.
  landscape->videoRewardAction();
  EXPECT_FALSE(Settings::hasKey("a"));
  EXPECT_EQ(Settings::getInt("b"), 1);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(Settings::hasKey("c"));
  EXPECT_EQ(landscape->rewardString, "解锁");
}

// Instance() creates a manager when the scene has none, but that one has no panels assigned.
// Adding, showing and hiding must all cope with a null current panel.
TEST_F(ChestTest, WithoutManagerOrPanelsTheCallsReturnQuietly) {
  AdModuleManager* made = AdModuleManager::Instance();
  ASSERT_NE(made, nullptr);
  made->AddChestPanelReward([] {}, "x");
  made->ShowChestPanel();
  made->ShowChestPanel(0.3f);
  made->HideChestPanel("1");
  // Long enough for both the 0.3 s showing and the 1 s hiding to come due, so their delayed parts
  // also run without a panel.
  runFor(1.1f);
  EXPECT_EQ(made->currentChestPanel.get(), nullptr);
}

}  // namespace
}  // namespace nw::game::test
