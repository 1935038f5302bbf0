/*
 * Checks the bridge from both ends: which calls reach the activity, and what an answer does to the
 * reward, the time scale and the end callback. A typical test opens a panel, taps Yes or No, and
 * then plays the activity's part through ReceiveRewardFromAndroid. AdTag and the runtime platform
 * together decide whether a dialog opens, a video is asked for or the reward is paid at once. The
 * remaining tests cover the loop dialog, the timed loading panel, the unlock buttons and the
 * object shown on one store platform.
 */
#include <gtest/gtest.h>

#include "ad_bridge_fixture.h"
#include "engine/core/log.h"
#include "src/ads/bridge/ad_button.h"
#include "src/ads/bridge/plat.h"

namespace nw::game::test {
namespace {

// The method's name on the activity is not always the bridge's: ADShowMoreExciting calls
// MoreExciting, Btn_CloseNativeAd calls DestroyNativeAd, and SignoutOnlyAccount calls
// SignOutOnlyAccount with a capital O. The table pins these spellings, since the activity finds
// its methods by name.
TEST_F(BridgeTest, EveryForwarderCallsItsActivityMethodAfterItsLogLine) {
  makeBridge();
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*call)(AdEmpty&);
    const char* logLine;  // null: none
    ActivityCall expected;
  };
  const Case cases[] = {
      {[](AdEmpty& b) { b.ADShowKaiPing(); }, "ADShowKaiPing", {"ADShowKaiPing", {}}},
      {[](AdEmpty& b) { b.ADShowBanner(); }, "ADShowBanner", {"ADShowBanner", {}}},
      {[](AdEmpty& b) { b.ADShowNative(true); }, "ADShowNative", {"ADShowNative", {}}},
      {[](AdEmpty& b) { b.ADShowNative_IntervalTime(); },
       "ADShowNative_IntervalTime",
       {"ADShowNative_IntervalTime", {}}},
      {[](AdEmpty& b) { b.ADShowNative_IntervalNumber(); },
       "ADShowNative_IntervalNumber",
       {"ADShowNative_IntervalNumber", {}}},
      {[](AdEmpty& b) { b.ADShowChaPing(); }, "ADShowChaPing", {"ADShowChaPing", {}}},
      {[](AdEmpty& b) { b.ADShowQuit(); }, nullptr, {"ADShowQuit", {}}},
      {[](AdEmpty& b) { b.ADShowMoreExciting(); }, "ADShowMoreExciting", {"MoreExciting", {}}},
      {[](AdEmpty& b) { b.ADShowMobileType(); }, "ADShowMobileType", {"ADShowMobileType", {}}},
      {[](AdEmpty& b) { b.YinSiZhengCe(); }, "YinSiZhengCe", {"YinSiZhengCe", {}}},
      {[](AdEmpty& b) { b.SignoutOnlyAccount(); }, nullptr, {"SignOutOnlyAccount", {}}},
      {[](AdEmpty& b) { b.Btn_DisableShowBanner(); }, "DisableShowBanner", {"DisableShowBanner", {}}},
      {[](AdEmpty& b) { b.Btn_EnableShowBanner(); }, "EnableShowBanner", {"EnableShowBanner", {}}},
      {[](AdEmpty& b) { b.Btn_CloseNativeAd(); }, "CloseNativeAd", {"DestroyNativeAd", {}}},
      {[](AdEmpty& b) { b.CloseAD(); }, "关闭广告", {"CloseAD", {}}},
      {[](AdEmpty& b) { b.OpenAD(); }, "打开广告", {"OpenAD", {}}},
      {[](AdEmpty& b) {
         // AdTag stays on for the shared bridge from here, so this case stands last and the others
         // run with it off.
         b.AdTag = true;
         b.ADShowReward("宝箱激励");
       },
       "ADShowReward:宝箱激励",
       {"ADShowReward", {"宝箱激励"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.method);
    // All cases share one bridge and one activity; without this the calls of earlier cases would
    // be compared too.
    activity->calls.clear();
    LogCapture log;
    c.call(*bridge);
    // Comparing the whole list also proves that nothing else was called.
    EXPECT_EQ(activity->calls, std::vector<ActivityCall>{c.expected});
    if (c.logLine) {
      ASSERT_FALSE(log.lines.empty());
      EXPECT_EQ(log.lines.front().text, c.logLine);
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
  }
}

// No bridge is made here: the static functions reach the activity without an instance. The
// platform is set to OPPO to show that they forward there as well.
TEST_F(BridgeTest, ClassLevelTwinsForwardWithoutPlatformRules) {
  AdEmpty::platform = platformName::OPPO;
  const std::pair<void (*)(), const char*> twins[] = {
      {&AdEmpty::ADShowKaiPing_Static, "ADShowKaiPing"},
      {&AdEmpty::ADShowBanner_Static, "ADShowBanner"},
      {&AdEmpty::ADShowNative_Static, "ADShowNative"},
      {&AdEmpty::ADShowNative_IntervalTime_Static, "ADShowNative_IntervalTime"},
      {&AdEmpty::ADShowNative_IntervalNumber_Static, "ADShowNative_IntervalNumber"},
      {&AdEmpty::ADShowChaPing_Static, "ADShowChaPing"},
      {&AdEmpty::ADShowQuit_Static, "ADShowQuit"},
      {&AdEmpty::ADShowMoreExciting_Static, "MoreExciting"},
      {&AdEmpty::ADShowMobileType_Static, "ADShowMobileType"},
      {&AdEmpty::YinSiZhengCe_Static, "YinSiZhengCe"},
  };
  for (const auto& [twin, method] : twins) {
    activity->calls.clear();
    twin();
    // Only the method names are compared, not the arguments.
    EXPECT_EQ(activity->methods(), std::vector<std::string>{method});
  }
}

TEST_F(BridgeTest, EntryPointsByNameReachTheBridge) {
  makeBridge();
  // The message finds its object by name, the "AdEmpty" that makeBridge gives the root.
  EXPECT_TRUE(world().deliverMessage("AdEmpty", "SetAdTagToTrue", ""));
  EXPECT_TRUE(bridge->AdTag);
  EXPECT_TRUE(world().deliverMessage("AdEmpty", "ADShowChaPing", ""));
  EXPECT_EQ(activity->methods(), std::vector<std::string>{"ADShowChaPing"});
  int ends = 0;
  bridge->RewardVideoEndCallback.add([&] { ++ends; });
  // Even a failed video counts as ended, so the callback runs.
  EXPECT_TRUE(world().deliverMessage("AdEmpty", "ReceiveRewardFromAndroid", "fail"));
  EXPECT_EQ(ends, 1);
}

TEST_F(BridgeTest, AnAnswerGrantsOnlyAWatchedVideoAskedForAsReward) {
  struct Case {
    const char* answer;
    bool granted;
  };
  // The answer has to match "Reward" exactly: a longer text, a lower-case one and an empty one all
  // grant nothing.
  const Case cases[] = {
      {"Reward", true}, {"fail", false}, {"Reward fail", false}, {"reward", false}, {"", false}};
  makeBridge();
  bridge->AdTag = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    int granted = 0, ends = 0;
    // The bridge is shared by the cases, so callbacks left from the previous one would count as
    // well.
    bridge->RewardVideoEndCallback.clear();
    bridge->RewardVideoEndCallback.add([&] { ++ends; });
    activity->calls.clear();
    // With an empty text the panel skips the dialog and asks for the video straight away, which is
    // why time is already frozen on the next line.
    bridge->ShowRewardPanel("", [&] { ++granted; });
    EXPECT_EQ(Time::timeScale(), 0) << "frozen while the video plays";
    EXPECT_EQ(activity->calls, (std::vector<ActivityCall>{{"ADShowReward", {"Reward"}}}));
    LogCapture log;
    bridge->ReceiveRewardFromAndroid(c.answer);
    EXPECT_EQ(granted, c.granted ? 1 : 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(log.contains("激励视频播放结束回调"));
    // The first answer uses up the pending reward whatever it said: after "fail", a later "Reward"
    // still grants nothing.
    bridge->ReceiveRewardFromAndroid("Reward");
    EXPECT_EQ(granted, c.granted ? 1 : 0) << "a second answer pays nothing";
    EXPECT_EQ(ends, 2) << "but still ends a video";
  }
}

TEST_F(BridgeTest, WithAdTagOffOnADeviceTheRewardIsPaidAtOnceWithoutDialogOrActivity) {
  makeBridge();
  int granted = 0;
  // AdTag is off by default and the platform is Desktop, so the dialog stays shut even though
  // there is a text to show.
  bridge->ShowRewardPanel("观看视频获得奖励", [&] { ++granted; });
  EXPECT_EQ(granted, 1);
  EXPECT_TRUE(activity->calls.empty());
  EXPECT_FALSE(rewardDialog->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

// Each case runs in a new world with its own platform and AdTag, opens the dialog, answers it and
// compares the state before any video result. The pair matters: in the editor the dialog opens
// even with AdTag off, while on the desktop it needs AdTag on.
TEST_F(BridgeTest, TheRewardDialogAsksThePlayer) {
  struct Case {
    RuntimePlatform platform;
    bool adTag;
    bool yes;
    std::vector<ActivityCall> calls;  // after the answer
    // Counted right after the tap, before the activity has answered.
    int grantedAtOnce;
    float timeScale;
  };
  const std::vector<ActivityCall> video = {{"ADShowReward", {"Reward"}}};
  const Case cases[] = {
      {RuntimePlatform::Editor, false, true, {}, 1, 1},  // no real adverts in the editor: paid at once
      {RuntimePlatform::Editor, false, false, {}, 0, 1},
      {RuntimePlatform::Desktop, true, true, video, 0, 0},  // the video plays, frozen
      {RuntimePlatform::Android, true, false, {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.platform) << c.adTag << c.yes);
    World::reset();
    world().beginScene("Test");
    // The singleton outlives the world, so it is cleared before the next bridge is made.
    Singleton<AdEmpty>::clear();
    Time::setTimeScale(1);
    activity->calls.clear();
    Application::setPlatform(c.platform);
    makeBridge();
    // Set before the panel is shown, because the panel and its Yes button both act on it.
    bridge->AdTag = c.adTag;
    int granted = 0;
    bridge->ShowRewardPanel("观看视频获得奖励", [&] { ++granted; });
    EXPECT_TRUE(rewardDialog->activeSelf());
    EXPECT_EQ(dialogText(), "观看视频获得奖励");
    EXPECT_EQ(granted, 0);
    tap(rewardDialog, c.yes ? "Button_Yes" : "Button_No");
    EXPECT_FALSE(rewardDialog->activeSelf());
    EXPECT_EQ(activity->calls, c.calls);
    EXPECT_EQ(granted, c.grantedAtOnce);
    EXPECT_EQ(Time::timeScale(), c.timeScale);
    // Only a case that asked for a video gets an answer; it pays the reward and lets time run
    // again.
    if (c.adTag && c.yes) {
      bridge->ReceiveRewardFromAndroid("Reward");
      EXPECT_EQ(granted, 1);
      EXPECT_EQ(Time::timeScale(), 1);
    }
  }
}

// The reward panel and the chest share one answer entry point. No has to drop the stored reward,
// or the chest's video would pay for the dialog the player declined.
TEST_F(BridgeTest, ADeclinedDialogIsNotPaidByTheChestsLaterVideo) {
  makeBridge();
  bridge->AdTag = true;
  int declined = 0, chestEnds = 0;
  bridge->RewardVideoEndCallback.add([&] { ++chestEnds; });
  bridge->ShowRewardPanel("观看视频获得奖励", [&] { ++declined; });
  tap(rewardDialog, "Button_No");
  // Asks for the video directly, without a dialog and without storing a reward.
  bridge->ADShowReward("宝箱激励");
  bridge->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(declined, 0);
  // One end, from the video; the declined dialog does not count as one.
  EXPECT_EQ(chestEnds, 1);
}

TEST_F(BridgeTest, TheOneArgumentPanelAsksForAVideoThatPaysNothing) {
  makeBridge();
  int granted = 0;
  bridge->onReward = [&] { ++granted; };
  bridge->ShowRewardPanel("看视频");
  EXPECT_TRUE(rewardDialog->activeSelf());
  EXPECT_EQ(dialogText(), "看视频");
  EXPECT_EQ(granted, 0) << "the earlier reward was replaced";
}

TEST_F(BridgeTest, ABridgeWithoutDialogsReturnsQuietly) {
  Application::setPlatform(RuntimePlatform::Editor);
  makeBridge(false);
  int granted = 0;
  bridge->ShowRewardPanel("观看视频获得奖励", [&] { ++granted; });
  // Called directly because there is no button to tap. In the editor with AdTag off, Yes pays the
  // stored reward at once.
  bridge->Btn_Yes();
  EXPECT_EQ(granted, 1) << "the answer still works when called by name";
  bridge->Btn_No();
  bridge->ShowLoopDialog();
  bridge->Btn_NoLoop();
  // The lookups return null when the objects are absent, so callers have to check them.
  EXPECT_EQ(bridge->LoopDialog(), nullptr);
  EXPECT_EQ(bridge->DialogText(), nullptr);
  EXPECT_EQ(bridge->m_Canvas(), nullptr);
}

// Runs the same call in a scene named Menu with index 0 and in one named Building with index 1.
// Only the second opens the dialog, and opening it also asks for a native advert.
TEST_F(BridgeTest, TheLoopDialogShowsOutsideTheMenuOnly) {
  World::reset();
  world().beginScene("Menu", 0);
  makeBridge();
  bridge->ShowLoopDialog();
  EXPECT_FALSE(loopDialog->activeSelf());
  EXPECT_TRUE(activity->calls.empty());

  World::reset();
  world().beginScene("Building", 1);
  // The bridge of the first half went with its world, so the singleton has to be emptied before
  // another is made.
  Singleton<AdEmpty>::clear();
  makeBridge();
  bridge->ShowLoopDialog();
  EXPECT_TRUE(loopDialog->activeSelf());
  EXPECT_EQ(activity->methods(), std::vector<std::string>{"ADShowNative"});
  tap(loopDialog, "Button_No");
  EXPECT_FALSE(loopDialog->activeSelf());
  // Declining asks for one more advert, in addition to the native one from opening.
  EXPECT_EQ(activity->methods(), (std::vector<std::string>{"ADShowNative", "ADShowChaPing"}));

  activity->calls.clear();
  bridge->AdTag = true;
  int granted = 0;
  // Stands for a reward left over from an earlier panel; Yes in the loop dialog must discard it
  // before its own video is answered.
  bridge->onReward = [&] { ++granted; };
  bridge->ShowLoopDialog();
  tap(loopDialog, "Button_Yes");
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(activity->calls.back(), (ActivityCall{"ADShowReward", {"Reward"}}));
  bridge->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(granted, 0) << "the loop dialog's video pays nothing";
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(BridgeTest, LoadingShowsAPanelForFourRealSeconds) {
  SceneObject* panel = make("LoadingPanel");
  panel->setActive(false);
  makeBridge();
  // With game time stopped only a timer on real time can finish. The checks at 3.9 s and 4.1 s
  // enclose the four seconds.
  Time::setTimeScale(0);
  bridge->Loading(panel);
  EXPECT_TRUE(panel->activeSelf());
  runFor(3.9f);
  EXPECT_TRUE(panel->activeSelf());
  runFor(0.2f);
  EXPECT_FALSE(panel->activeSelf());
  // A null panel has to be accepted without a crash.
  bridge->Loading(nullptr);
}

TEST_F(BridgeTest, ADButtonKeysAndUnlock) {
  SceneObject* parent = make("SecretRoom");
  SceneObject* byParent = make("Unlock", parent);
  byParent->addComponent<Button>();
  auto* parentKey = byParent->addComponent<ADButton>();
  // The key types are set before makeBridge wakes the scene, because the keys are read before the
  // first frame and must be worked out by then.
  parentKey->adKeyType = AdKeyType::ParentName;
  SceneObject* byGuid = make("Unlock2");
  auto* guidKey = byGuid->addComponent<ADButton>();
  guidKey->adKeyType = AdKeyType::Guid;
  SceneObject* byInput = make("Unlock3");
  auto* inputKey = byInput->addComponent<ADButton>();
  inputKey->adKeyType = AdKeyType::Input;
  inputKey->key = "skinUnlocked";
  // A stored 1 under the button's key means it is already unlocked.
  Settings::setInt("skinUnlocked", 1);
  makeBridge();
  EXPECT_EQ(parentKey->key, "SecretRoom");
  // A GUID in text form has 32 hex digits and 4 hyphens, 36 characters, with the first hyphen
  // after eight digits.
  EXPECT_EQ(guidKey->key.size(), 36u);
  EXPECT_EQ(guidKey->key[8], '-');
  EXPECT_EQ(inputKey->key, "skinUnlocked");
  EXPECT_NE(ADButton::newGuid(), ADButton::newGuid());
  step();
  EXPECT_FALSE(byInput->activeSelf()) << "an unlocked button is gone on its first frame";
  EXPECT_TRUE(byParent->activeSelf());

  LogCapture log;  // the bridge's first frame has switched the log off
  byParent->getComponent<Button>()->click();
  EXPECT_EQ(Settings::getInt("SecretRoom"), 1) << "adverts off on a device: unlocked at once";
  // The click only stores the unlock; the button hides itself on a later frame.
  step();
  EXPECT_FALSE(byParent->activeSelf());
}

TEST_F(BridgeTest, PlatShowsItsObjectOnOppoOnly) {
  const std::pair<platformName, bool> cases[] = {
      {platformName::VIVO, false}, {platformName::MI, false}, {platformName::OPPO, true}};
  for (const auto& [platform, shown] : cases) {
    World::reset();
    world().beginScene("Test");
    // The platform is static, so it is set for each case before the component wakes.
    AdEmpty::platform = platform;
    SceneObject* o = make("OppoOnly");
    auto* p = o->addComponent<plat>();
    wake();
    step();
    EXPECT_EQ(o->activeSelf(), shown);
    // The component holds its own object on each platform, also where it is hidden.
    EXPECT_EQ(p->self.get(), o);
  }
}

}  // namespace
}  // namespace nw::game::test
