/*
 * Checks the advert scheduler, its reward buttons and reward companion, the audio advert, the
 * platform bridge and the analytics hook inside a simulated scene. Tests set up stored values, the
 * trigger table or the activity first, then call wake(), and advance frames with step() or
 * runFor(). Results are read back from Settings, from captured log lines, or from the method names
 * recorded by a fake activity. Much of the state is static (trigger table, time scale, platform,
 * singletons), so the fixture puts it back around the tests.
 */
#include <gtest/gtest.h>

#include <limits>
#include "engine/core/clock.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/settings.h"
#include "src/ads/bridge/ad_empty.h"

#include "engine/audio/audio_listener.h"
#include "engine/input/screen.h"
#include "engine/platform/desktop_audio_advert.h"
#include "engine/ui/text.h"
#include "src/ads/framework/zur_adman.h"
#include "src/ads/framework/zur_flurry.h"
#include "src/ads/framework/zur_hz_btn_reward.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/ads/framework/zur_hz_show.h"
#include "src/ads/framework/zur_hz_show_reward.h"
#include "src/common/instance.h"
#include "src/menu/menu_manager.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

// Stands in for the Android side by keeping the names of the methods called, in order. Arguments
// are dropped, so tests can tell which call was forwarded but not with what.
class RecordingActivity : public AndroidActivity {
 public:
  std::vector<std::string> calls;
  // While this is unset, getStaticString reports a failure, which is how a test plays a device
  // without the platform field.
  std::optional<std::string> platform;
  ActivityStatus callMethod(std::string_view method, const std::vector<std::string>&) override {
    calls.emplace_back(method);
    return {};
  }
  ActivityValue<std::string> getStaticString(std::string_view) override {
    if (!platform) return ActivityValue<std::string>::failure("no field");
    return {platform, {}};
  }
  ActivityValue<bool> getBool(std::string_view) override { return {false, {}}; }
  void setCallbackObject(std::string) override {}
};

// The table, time scale and platform are static and would carry one test's changes into the next,
// so SetUp gives each test the same starting values.
class AdsTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    ZURHZinit::resetTable();
    Time::setTimeScale(1);
    activity = std::make_shared<RecordingActivity>();
    PlatformServices::setActivity(activity);
    AdEmpty::platform = platformName::VIVO;
  }
  void TearDown() override {
    // The world goes down while Settings is still open, because a destroyed ZURHZshow writes its
    // timer there. Settings therefore closes last.
    WorldTest::TearDown();
    PlatformServices::reset();
    Time::setTimeScale(1);
    // An AdEmpty switches the log off on its first frame, so the log is turned back on for
    // whatever test runs next.
    Log::resetForTests();
    Settings::close();
  }
  std::shared_ptr<RecordingActivity> activity;
};

TEST_F(AdsTest, DefaultTriggerTableAndUnknownNames) {
  EXPECT_EQ(ZURHZinit::GetRate("win"), 1);
  EXPECT_FLOAT_EQ(ZURHZinit::GetDelay("interval"), 180.0f);
  EXPECT_EQ(ZURHZinit::GetRate("pause"), 3);
  EXPECT_FLOAT_EQ(ZURHZinit::GetDelay("buyitem"), 3.5f);
  LogCapture log;
  EXPECT_EQ(ZURHZinit::GetRate("jump"), 0);
  // The message says that the advert table has no event with this name. An unknown name yields
  // rate 0 along with the log line, rather than a failure.
  EXPECT_TRUE(log.contains("В таблице рекламы НЕТ события с именем \"jump\""));
}

// Rate 3 means that two calls only count and the third one fires. The showing then waits the
// trigger's 3.5 s: nothing at 3.4 s, shown by 3.6 s.
TEST_F(AdsTest, EveryThirdPauseShowsAfterItsDelayInRealTimeEvenWhenFrozen) {
  ZURHZshow* show = ZURHZshow::Instance();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->gameObject().name(), "ZURHZshow");
  wake();
  step();
  // With nothing stored, the timer begins at 99999, and the single step adds one frame of 1/60 s.
  EXPECT_FLOAT_EQ(show->timerFromLastShow, 99999.0f + 1.0f / 60) << "read at start, then counting";
  LogCapture log;
  show->Show("shop");
  // The counter's key is "Ads" followed by the trigger's name, here "Adsshop". A trigger with rate
  // 0 must not create it.
  EXPECT_FALSE(Settings::hasKey("Adsshop")) << "rate 0 counts nothing";
  show->Show("pause");
  show->Show("pause");
  EXPECT_TRUE(log.lines.empty());
  // Time freezes before the firing call, so the 3.5 s can only pass if the delay runs on real
  // time.
  Time::setTimeScale(0);
  show->Show("pause");
  EXPECT_EQ(Settings::getInt("Adspause"), 3);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text, "Сработал триггер рекламы \"pause\" Реклама будет показана через 3.5с");
  runFor(3.4f);
  EXPECT_FALSE(log.contains("Show ADS"));
  runFor(0.2f);
  EXPECT_TRUE(log.contains("Show ADS"));
  // The showing restarts the timer. It came about 3.5 s into the 3.6 s that ran, leaving roughly
  // 0.1 s instead of a value near 100000.
  EXPECT_LT(show->timerFromLastShow, 0.2f);
}

// The stored 100 is picked up at the start, one second of running makes it 101, and destroying the
// scheduler writes that back for the next one to continue from.
TEST_F(AdsTest, TheTimeSinceTheLastShowingSurvivesTheSchedulerInTheStore) {
  Settings::setFloat("timerFromLastShow", 100);
  ZURHZshow* show = make("ZURHZshow")->addComponent<ZURHZshow>();
  wake();
  runFor(1.0f);
  float now = show->timerFromLastShow;
  EXPECT_NEAR(now, 101.0f, 0.05f);
  world().destroy(&show->gameObject());
  step();
  EXPECT_NEAR(Settings::getFloat("timerFromLastShow"), now, 0.05f);
}

// The interval trigger only logs its line when the period passes. With the period cut to 60 s
// there is no line at 59 s, one at 61 s, and no showing.
TEST_F(AdsTest, IntervalLineComesEveryPeriodWithoutShowing) {
  ZURHZinit::dataAds()["interval"].delay = 60;
  make("ZURHZshow")->addComponent<ZURHZshow>();
  wake();
  LogCapture log;
  runFor(59.0f);
  EXPECT_EQ(log.count("Показ рекламы по интервалу 60 секунд"), 0);
  runFor(2.0f);
  EXPECT_EQ(log.count("Показ рекламы по интервалу 60 секунд"), 1);
  EXPECT_FALSE(log.contains("Show ADS"));
}

TEST_F(AdsTest, ACounterAtTheTopOfItsRangeStartsAgainInsteadOfOverflowing) {
  // With rate 1 the counter is exercised on a trigger that fires on any count, so only the
  // arithmetic of the stored value matters here.
  ZURHZinit::dataAds()["pause"].rate = 1;
  ZURHZshow* show = make("ZURHZshow")->addComponent<ZURHZshow>();
  wake();
  Settings::setInt("Adspause", std::numeric_limits<int>::max());
  show->Show("pause");
  EXPECT_EQ(Settings::getInt("Adspause"), 1);
  // A negative stored count is not reset; it is raised by one like any other, from -7 to -6.
  Settings::setInt("Adspause", -7);
  show->Show("pause");
  EXPECT_EQ(Settings::getInt("Adspause"), -6);
}

// Button type k follows the trigger "reward" plus k + 1, so type 0 reads reward1 and type 2 reads
// reward3. A rate of 0 hides the listed object, and a rate above 0 shows it.
TEST_F(AdsTest, RewardButtonsFollowTheirTriggersRateAndSwitchedOffButtonsStayHidden) {
  ZURHZinit::dataAds()["reward3"].rate = 2;
  ZURHZshow* show = make("ZURHZshow")->addComponent<ZURHZshow>();
  std::vector<SceneObject*> rewards;
  for (int k = 0; k < 3; ++k) {
    SceneObject* button = make("Reward" + std::to_string(k));
    // The button component may sit on a child of the listed object.
    make("Inner", button)->addComponent<ZURHZbtnReward>()->rewardType = k;
    show->rewardButtons.push_back(button);
    rewards.push_back(button);
  }
  SceneObject* youtube = make("Youtube");
  SceneObject* crosspromo = make("Crosspromo");
  show->youtubeButtons.push_back(youtube);
  show->crosspromoButtons.push_back(crosspromo);
  wake();
  step();
  EXPECT_TRUE(rewards[0]->activeSelf()) << "reward1 has rate 1";
  EXPECT_FALSE(rewards[1]->activeSelf()) << "reward2 has rate 0";
  EXPECT_TRUE(rewards[2]->activeSelf()) << "reward3 was given rate 2";
  EXPECT_FALSE(youtube->activeSelf());
  EXPECT_FALSE(crosspromo->activeSelf());
  ZURHZinit::dataAds()["reward2"].rate = 1;
  ZURHZinit::hasCrosspromo = true;
  // The new rate and flag are applied to the buttons by this call, which can show an object that
  // was hidden earlier.
  show->UpdateButtonsState();
  // The flag is static, so it goes back at once. The crosspromo button stays visible, since its
  // state was already set by the update.
  ZURHZinit::hasCrosspromo = false;
  EXPECT_TRUE(rewards[1]->activeSelf());
  EXPECT_TRUE(crosspromo->activeSelf());
}

// PauseOn keeps the time scale it finds and PauseOff restores it, so 1 goes to 0 and back to 1,
// while a game at 0 stays at 0. The volume returns to 1 in both cases.
TEST_F(AdsTest, AnAdvertPausingAPausedGameLeavesItPaused) {
  ZURHZshow* show = make("ZURHZshow")->addComponent<ZURHZshow>();
  Text* console = make("ZURHZConsole")->addComponent<Text>();
  wake();
  show->PauseOn();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(AudioListener::volume(), 0);
  show->PauseOff();
  EXPECT_EQ(Time::timeScale(), 1) << "a running game runs again";
  EXPECT_EQ(AudioListener::volume(), 1);
  Time::setTimeScale(0);
  show->PauseOn();
  show->PauseOff();
  EXPECT_EQ(Time::timeScale(), 0) << "a game frozen before the advert stays frozen";
  EXPECT_EQ(AudioListener::volume(), 1);
  EXPECT_FALSE(show->isPause);
  show->SetVolume(0.5f);
  show->SetTimeScale(1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  EXPECT_EQ(Time::timeScale(), 1);
  show->WriteToConsole("loading");
  EXPECT_EQ(console->text, "loading");
  // The volume is global and was left at 0.5 above.
  AudioListener::setVolume(1);
}

TEST_F(AdsTest, TheRewardCompanionLivesItsLoadTimeInRealSecondsAndGrantsTheMenusRewardForTypeZero) {
  Settings::setInt("Gold", 20);
  make("Menu")->addComponent<MenuManager>();
  auto* companion = make("Companion")->addComponent<ZURHZshowReward>();
  // The Ref turns false once the companion is destroyed, so its lifetime can be tested without
  // touching a dead pointer.
  Ref<ZURHZshowReward> alive(companion);
  wake();
  Time::setTimeScale(0);
  runFor(3.4f);
  EXPECT_TRUE(alive) << "3.5 real seconds from waking, frozen or not";
  // ShowReward restarts the countdown with the new loadtime. At 3.4 s the old one had 0.1 s left;
  // now the companion lives 1 s more, so it is there after 0.9 s and gone after 1.1 s.
  companion->loadtime = 1;
  companion->ShowReward();
  runFor(0.9f);
  EXPECT_TRUE(alive);
  companion->GetReward();
  // Type 0 adds 500 to the 20 stored at the start. Type 1, tried next, leaves the gold alone.
  EXPECT_EQ(Settings::getInt("Gold"), 520);
  companion->rewardType = 1;
  companion->GetReward();
  EXPECT_EQ(Settings::getInt("Gold"), 520);
  runFor(0.2f);
  EXPECT_FALSE(alive);
}

TEST_F(AdsTest, TheAudioAdvertPreparesOnceForwardsTurnsAndShowsWhenReady) {
  DesktopAudioAdvertClient* client = nullptr;
  PlatformServices::setAudioAdvertFactory([&](int id, Behaviour* host) {
    auto made = std::make_unique<DesktopAudioAdvertClient>(id, host, DesktopAudioAdvertSettings{true, 0.5f});
    // The raw pointer only observes the client; ownership leaves with the returned unique_ptr.
    client = made.get();
    return made;
  });
  auto* adman = make("Adman")->addComponent<ZurAdman>();
  adman->appId = 4242;
  LogCapture log;
  wake();
  step();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->accountId(), 4242);
  EXPECT_EQ(client->preview(), 11);
  EXPECT_EQ(client->prepareCalls(), 1);
  Screen::setOrientation(ScreenOrientation::Portrait);
  step();
  EXPECT_EQ(client->rotateCalls(), 1) << "a turn before the advert is ready is still passed on";
  EXPECT_EQ(client->showCalls(), 0);
  runFor(0.6f);
  EXPECT_EQ(client->prepareCalls(), 1);
  EXPECT_EQ(client->showCalls(), 1);
  EXPECT_TRUE(log.contains("<color=red>ADMAN NEW!!!</color>"));
  EXPECT_TRUE(log.contains("<color=red>ADMAN SHOW!!!</color>"));
  Screen::reset();
}

// For each reported platform, checks which activity method a bridge call turns into. On OPPO the
// instance's ADShowChaPing becomes ADShowNative, and ADShowNative(false) goes through on MI alone.
TEST_F(AdsTest, BridgeForwardsByPlatform) {
  struct Case {
    std::optional<std::string> reported;
    platformName platform;
    std::vector<std::string> afterChaPing;
  };
  // HUAWEI and an unreadable field both end up as VIVO, the value in place before the bridge
  // wakes.
  const Case cases[] = {
      {"MI", platformName::MI, {"ADShowChaPing"}},
      {"OPPO", platformName::OPPO, {"ADShowNative"}},
      {"VIVO", platformName::VIVO, {"ADShowChaPing"}},
      {"HUAWEI", platformName::VIVO, {"ADShowChaPing"}},
      {std::nullopt, platformName::VIVO, {"ADShowChaPing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported.value_or("(none)"));
    World::reset();
    world().beginScene("Test");
    // Without clearing the singleton, the new bridge would be the later copy, which removes
    // itself.
    Singleton<AdEmpty>::clear();
    AdEmpty::platform = platformName::VIVO;
    activity->platform = c.reported;
    activity->calls.clear();
    auto* bridge = make("AdEmpty")->addComponent<AdEmpty>();
    wake();
    EXPECT_EQ(AdEmpty::CurrentPlatform(), c.platform);
    bridge->ADShowChaPing();
    EXPECT_EQ(activity->calls, c.afterChaPing);
    activity->calls.clear();
    AdEmpty::ADShowChaPing_Static();
    EXPECT_EQ(activity->calls, std::vector<std::string>{"ADShowChaPing"})
        << "the class-level twin has no rules";
    activity->calls.clear();
    bridge->ADShowNative(false);
    EXPECT_EQ(activity->calls.size(), c.platform == platformName::MI ? 1u : 0u);
    bridge->ADShowNative(true);
    EXPECT_EQ(activity->calls.back(), "ADShowNative");
  }
}

TEST_F(AdsTest, OneBridgeSurvivesSceneLoadsAndSilencesTheLogOnItsFirstFrame) {
  // Both scenes build a bridge, so loading the second one creates a duplicate while the first is
  // still alive.
  world().setSceneCount(2);
  world().setSceneBuilder([&](int, Scene&, std::string&) {
    make("AdEmpty")->addComponent<AdEmpty>();
    return true;
  });
  ASSERT_TRUE(world().loadSceneNow(0));
  AdEmpty* first = AdEmpty::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Log::enabled());
  step();
  EXPECT_FALSE(Log::enabled()) << "the bridge's first frame switches the log off";
  Log::resetForTests();
  world().loadScene(1);
  step();
  step();
  EXPECT_EQ(AdEmpty::Instance(), first);
  EXPECT_EQ(world().findObjectsOfType<AdEmpty>().size(), 1u) << "the later copy removed itself";
}

TEST_F(AdsTest, AnalyticsHookMakesItsOwnObjectAndAcceptsAnything) {
  ZURFlurry* hook = ZURFlurry::Instance();
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->gameObject().name(), "ZURFlurry");
  EXPECT_EQ(ZURFlurry::Instance(), hook);
  // These calls have no result to check. The test passes if they return, even with null and empty
  // arguments.
  hook->pSetEventStr("Win Level 1");
  hook->pSetEventKeyVal("Use booster", "silent");
  hook->AssertNotNull(nullptr, {}, nullptr);
}

}  // namespace
}  // namespace nw::game
