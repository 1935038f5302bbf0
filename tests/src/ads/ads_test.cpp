#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/settings.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/ads/framework/zur_flurry.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/ads/framework/zur_hz_show.h"
#include "src/common/instance.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

class RecordingActivity : public AndroidActivity {
 public:
  std::vector<std::string> calls;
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
    WorldTest::TearDown();
    PlatformServices::reset();
    Time::setTimeScale(1);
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
  EXPECT_TRUE(log.contains("В таблице рекламы НЕТ события с именем \"jump\""));
}

TEST_F(AdsTest, EveryThirdPauseShowsAfterItsDelayInRealTimeEvenWhenFrozen) {
  ZURHZshow* show = ZURHZshow::Instance();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->gameObject().name(), "ZURHZshow");
  wake();
  step();
  EXPECT_FLOAT_EQ(show->timerFromLastShow, 99999.0f + 1.0f / 60) << "read at start, then counting";
  LogCapture log;
  show->Show("shop");
  EXPECT_FALSE(Settings::hasKey("Adsshop")) << "rate 0 counts nothing";
  show->Show("pause");
  show->Show("pause");
  EXPECT_TRUE(log.lines.empty());
  Time::setTimeScale(0);
  show->Show("pause");
  EXPECT_EQ(Settings::getInt("Adspause"), 3);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text, "Сработал триггер рекламы \"pause\" Реклама будет показана через 3.5с");
  runFor(3.4f);
  EXPECT_FALSE(log.contains("Show ADS"));
  runFor(0.2f);
  EXPECT_TRUE(log.contains("Show ADS"));
  EXPECT_LT(show->timerFromLastShow, 0.2f);
}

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

TEST_F(AdsTest, BridgeForwardsByPlatform) {
  struct Case {
    std::optional<std::string> reported;
    platformName platform;
    std::vector<std::string> afterChaPing;
  };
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
  hook->pSetEventStr("Win Level 1");
  hook->pSetEventKeyVal("Use booster", "silent");
  hook->AssertNotNull(nullptr, {}, nullptr);
}

}  // namespace
}  // namespace nw::game
