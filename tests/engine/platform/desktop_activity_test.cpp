#include "engine/platform/desktop_activity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/component_types.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

/// Stands where the game's ad bridge would: keeps what the activity sent back and when.
class RewardReceiver : public Behaviour {
 public:
  NW_COMPONENT(RewardReceiver)
  std::vector<std::string> outcomes;
  // Stays at -1 until a message comes, so a missing one gives a negative delay in the timing
  // checks and not a believable one.
  float arrivedAt = -1;
  void awake() override {
    registerMessage(DesktopActivity::kRewardCallback, [this](const std::string& text) {
      outcomes.push_back(text);
      arrivedAt = Time::realtimeSinceStartup();
    });
  }
};

class DesktopActivityTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Must be set before a test lets the default activity answer, since that one looks for
    // activity.json in this directory.
    DataPaths::setCurrent(dir.path());
    PlatformServices::reset();
  }
  // Undoes SetUp in reverse order. dir is a member and outlives this call, so the global path is
  // changed while the directory object still exists.
  void TearDown() override {
    PlatformServices::reset();
    DataPaths::setCurrent("");
    WorldTest::TearDown();
  }
  // The name matters: a callback goes to the object of that name, so it decides which receiver
  // hears a result. The world owns the component, and the pointer must not be used after
  // World::reset().
  RewardReceiver* receiver(const std::string& name) {
    auto* r = make(name)->addComponent<RewardReceiver>();
    return r;
  }
  test::TempDir dir;
};

TEST_F(DesktopActivityTest, RecordsEveryCallWithItsArguments) {
  auto activity = std::make_shared<DesktopActivity>();
  PlatformServices::setActivity(activity);
  EXPECT_TRUE(CurrentActivity::call("ADShowChaPing"));
  EXPECT_TRUE(CurrentActivity::call("ADShowReward", {"宝箱激励"}));
  // Arguments with a space, a semicolon or no text at all must stay separate elements. A record
  // that joined them with a separator would lose the boundaries.
  EXPECT_TRUE(CurrentActivity::call("Custom", {"a b", "", "c;d"}));
  EXPECT_EQ(CurrentActivity::staticString("platformName"), "VIVO");
  EXPECT_EQ(CurrentActivity::boolField("EnableAD"), false);
  std::string error;
  // An unknown field gives no value and an error that names it, yet the question is still
  // recorded: it is the last entry in the expected list.
  EXPECT_EQ(CurrentActivity::staticString("storeName", &error), std::nullopt);
  EXPECT_NE(error.find("storeName"), std::string::npos) << error;

  using K = ActivityRecord::Kind;
  const std::vector<ActivityRecord> expected{
      {K::Method, "ADShowChaPing", {}},
      {K::Method, "ADShowReward", {"宝箱激励"}},
      {K::Method, "Custom", {"a b", "", "c;d"}},
      {K::StaticString, "platformName", {}},
      {K::Bool, "EnableAD", {}},
      {K::StaticString, "storeName", {}},
  };
  EXPECT_EQ(activity->records(), expected);
  ASSERT_EQ(activity->callsTo("ADShowReward").size(), 1u);
  EXPECT_EQ(activity->callsTo("ADShowReward")[0].args, std::vector<std::string>{"宝箱激励"});
}

TEST_F(DesktopActivityTest, AnswersFromItsSettingsFileOrDefaults) {
  // A case without a file differs from one with an empty file: the first holds nullopt, the second
  // an empty string. logLines counts what is logged over all the questions of the case, not per
  // question.
  struct Case {
    const char* name;
    std::optional<std::string> file;
    DesktopActivitySettings expected;
    size_t logLines;
  };
  const DesktopActivitySettings defaults;
  // A file is taken whole or not at all. In "wrong type" the platform name MI is valid, but the
  // text given for EnableAD spoils the file and the defaults are expected for every setting. In
  // "some keys" the absent keys keep their defaults, the unknown one is ignored without a log
  // line, and the integer 3 is accepted as the delay 3.0.
  const Case cases[] = {
      {"no file", std::nullopt, defaults, 1},
      {"every key",
       R"({"platformName": "OPPO", "EnableAD": true, "rewardOutcome": "load fail", "rewardDelay": 2.5})",
       {"OPPO", true, "load fail", 2.5f},
       0},
      {"some keys",
       R"({"platformName": "MI", "rewardDelay": 3, "unknown": [1, 2]})",
       {"MI", false, "Reward", 3.0f},
       0},
      {"broken JSON", R"({"platformName": "MI",)", defaults, 1},
      {"wrong type", R"({"platformName": "MI", "EnableAD": "yes"})", defaults, 1},
      {"not an object", R"(["MI"])", defaults, 1},
      {"empty file", "", defaults, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("activity.json");
    // Clears what the previous case wrote, or a case without a file would read it. Removing a path
    // that does not exist is not an error.
    std::filesystem::remove(path);
    if (c.file) dir.write("activity.json", *c.file);
    PlatformServices::setActivity(nullptr);  // the default stand-in, reading the data directory's file
    LogCapture log;
    EXPECT_EQ(CurrentActivity::staticString("platformName"), c.expected.platformName);
    EXPECT_EQ(CurrentActivity::boolField("EnableAD"), c.expected.EnableAD);
    auto* standIn = dynamic_cast<DesktopActivity*>(PlatformServices::activity().get());
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->settings().rewardOutcome, c.expected.rewardOutcome);
    EXPECT_FLOAT_EQ(standIn->settings().rewardDelay, c.expected.rewardDelay);
    EXPECT_EQ(log.lines.size(), c.logLines) << "the file is read once, and a bad one is told once";
  }
}

TEST_F(DesktopActivityTest, RewardArrivesAsAMessageAfterItsRealTimeDelay) {
  // At scale 0 game time stands still, so a delay counted in game time would never end. The same
  // limits must hold at both scales.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    // A new scene per scale keeps the previous round's receiver from hearing this round's message.
    // Its pointer is dead from here on.
    World::reset();
    world().beginScene("Test");
    RewardReceiver* bridge = receiver(DesktopActivity::kDefaultCallbackObject);
    wake();
    step();
    PlatformServices::setActivity(
        std::make_shared<DesktopActivity>(DesktopActivitySettings{"VIVO", true, "Reward", 2.0f}));
    const float requestedAt = Time::realtimeSinceStartup();
    const float gameTimeAtRequest = Time::time();
    Time::setTimeScale(scale);
    ASSERT_TRUE(CurrentActivity::call("ADShowReward", {"Reward"}));
    step();
    EXPECT_TRUE(bridge->outcomes.empty()) << "never inside the call nor on the next frame";
    // With the step above, 1.9 seconds and one frame have passed, still short of the 2 second
    // delay. The next 0.2 seconds bring it to about 2.1, past the due time.
    runFor(1.9f);
    EXPECT_TRUE(bridge->outcomes.empty());
    runFor(0.2f);
    ASSERT_EQ(bridge->outcomes, std::vector<std::string>{"Reward"});
    // The message goes out on the first frame at or after the due time, so it may be up to one
    // frame late but not early. The 1e-4 allows for float rounding.
    EXPECT_GE(bridge->arrivedAt - requestedAt, 2.0f - 1e-4f);
    EXPECT_LE(bridge->arrivedAt - requestedAt, 2.0f + kFrame + 1e-4f);
    if (scale == 0.0f) {
      EXPECT_FLOAT_EQ(Time::time(), gameTimeAtRequest) << "game time stood still meanwhile";
    }
    runFor(3.0f);
    EXPECT_EQ(bridge->outcomes.size(), 1u) << "one callback per request";
  }
}

// Both receivers are awake, so a result sent to the default object would show up there and not
// just go missing.
TEST_F(DesktopActivityTest, FailedVideoReportsItsTextToTheRegisteredObject) {
  RewardReceiver* byDefault = receiver(DesktopActivity::kDefaultCallbackObject);
  RewardReceiver* registered = receiver("PublisherBridge");
  wake();
  // Adverts are off here and the outcome is still sent: EnableAD governs what is shown, not
  // whether a request is answered. A delay of 0 still waits for the next frame, which the single
  // step below supplies.
  PlatformServices::setActivity(
      std::make_shared<DesktopActivity>(DesktopActivitySettings{"MI", false, "video fail: no fill", 0.0f}));
  CurrentActivity::setCallbackObject("PublisherBridge");
  CurrentActivity::call("ADShowReward", {"Reward"});
  // A different argument gives the same text, because the outcome comes from the settings and not
  // from the request.
  CurrentActivity::call("ADShowReward", {"宝箱激励"});
  step();
  EXPECT_EQ(registered->outcomes, (std::vector<std::string>{"video fail: no fill", "video fail: no fill"}));
  EXPECT_TRUE(byDefault->outcomes.empty());
}

/// An activity whose every use fails, by result or by exception.
class BrokenActivity : public AndroidActivity {
 public:
  explicit BrokenActivity(bool throws) : throws_(throws) {}
  ActivityStatus callMethod(std::string_view method, const std::vector<std::string>&) override {
    if (throws_) throw std::runtime_error("NoSuchMethodError: " + std::string(method));
    return ActivityStatus::failure("no method " + std::string(method));
  }
  ActivityValue<std::string> getStaticString(std::string_view field) override {
    // An int is not a std::exception, so a caller that caught only that type would let this one
    // through. It carries no text either, which is why the test asks just for a non-empty error
    // here.
    if (throws_) throw 42;
    return ActivityValue<std::string>::failure("no field " + std::string(field));
  }
  ActivityValue<bool> getBool(std::string_view field) override {
    if (throws_) throw std::runtime_error("NoSuchFieldError: " + std::string(field));
    return ActivityValue<bool>::failure("no field " + std::string(field));
  }
  // There is no result to report failure with, so without throws_ this does nothing.
  void setCallbackObject(std::string) override {
    if (throws_) throw std::runtime_error("no bridge");
  }

 private:
  bool throws_;
};

TEST_F(DesktopActivityTest, CallersSwallowEveryFailure) {
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws);
    PlatformServices::setActivity(std::make_shared<BrokenActivity>(throws));
    std::string error;
    EXPECT_FALSE(CurrentActivity::call("ADShowChaPing", {}, &error));
    EXPECT_NE(error.find("ADShowChaPing"), std::string::npos) << error;
    // Cleared between questions, so that text left by the previous failure cannot satisfy the next
    // check.
    error.clear();
    EXPECT_EQ(CurrentActivity::staticString("platformName", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(CurrentActivity::boolField("EnableAD", &error), std::nullopt);
    EXPECT_NE(error.find("EnableAD"), std::string::npos) << error;
    EXPECT_NO_THROW(CurrentActivity::setCallbackObject("AdEmpty"));
    // With no place for the error text, a failure must still come back as false, both when
    // returned and when thrown.
    EXPECT_FALSE(CurrentActivity::call("OpenAD")) << "no error text asked for";
  }
}

TEST_F(DesktopActivityTest, WithAdvertsOnEachAdvertAskedForOpensAStandInNamingItsKind) {
  using Kind = StandInAdvert::Kind;
  struct Case {
    const char* method;
    std::vector<std::string> args;
    Kind kind;
    bool covers;
    double seconds;
  };
  // The rewarded advert lasts as long as the rewardDelay given below, 2.5 seconds, while the
  // others use fixed times and the banner shares the native panel's. 2.5 is exact in both float
  // and double, so the check at the very end of its time is not upset by rounding.
  const Case cases[] = {
      {"ADShowKaiPing", {}, Kind::Splash, true, DesktopActivity::kSplashSeconds},
      {"ADShowChaPing", {}, Kind::Interstitial, true, DesktopActivity::kInterstitialSeconds},
      {"ADShowReward", {"宝箱激励"}, Kind::Rewarded, true, 2.5},
      {"ADShowNative", {}, Kind::Native, false, DesktopActivity::kNativeSeconds},
      {"ADShowBanner", {}, Kind::Banner, false, DesktopActivity::kNativeSeconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    DesktopActivity off(DesktopActivitySettings{"VIVO", false, "Reward", 2.5f});
    off.callMethod(c.method, c.args);
    // Time 0 is not past the end of an advert just opened, so an empty list means none was opened,
    // not that one ran out.
    EXPECT_TRUE(off.openAdverts(0).empty()) << "adverts off: nothing is shown";

    DesktopActivity on(DesktopActivitySettings{"VIVO", true, "Reward", 2.5f});
    // Taken before the call with no frame in between, so the advert counts as opened at this time.
    // It is still listed 0.01 seconds before its end and gone exactly at it.
    const double now = Time::realtimeSinceStartup();
    on.callMethod(c.method, c.args);
    on.callMethod("ADShowMobileType", {});
    ASSERT_EQ(on.openAdverts(now).size(), 1u) << "other methods show nothing";
    // Copied, because later queries with a greater time drop the advert from the list.
    const StandInAdvert advert = on.openAdverts(now).front();
    EXPECT_EQ(advert.kind, c.kind);
    EXPECT_EQ(advert.coversWindow(), c.covers);
    if (c.kind == Kind::Rewarded) {
      EXPECT_NE(advert.caption().find("宝箱激励"), std::string::npos);
    }
    EXPECT_EQ(on.openAdverts(now + c.seconds - 0.01).size(), 1u);
    EXPECT_TRUE(on.openAdverts(now + c.seconds).empty()) << "closed after its time";
    // The rewarded case leaves callbacks waiting, and this test has no receiver for them. They are
    // dropped so that they do not reach later frames.
    Messages::clear();
  }
}

TEST_F(DesktopActivityTest, ARewardedAdvertClosedEarlyReportsFailureAtOnce) {
  RewardReceiver* bridge = receiver(DesktopActivity::kDefaultCallbackObject);
  wake();
  auto activity = std::make_shared<DesktopActivity>(DesktopActivitySettings{"VIVO", true, "Reward", 3.0f});
  PlatformServices::setActivity(activity);
  CurrentActivity::call("ADShowReward", {"Reward"});
  // The id is the handle for closing. It is the only advert open, so front() is the one just
  // requested.
  const int id = activity->openAdverts(Time::realtimeSinceStartup()).front().id;
  runFor(1.0f);
  EXPECT_TRUE(activity->closeAdvert(id));
  // Once closed, the id is no longer known. A second close returns false and must not send a
  // second failure.
  EXPECT_FALSE(activity->closeAdvert(id));
  step();
  EXPECT_EQ(bridge->outcomes, std::vector<std::string>{"fail"});
  // Reaches about 4 seconds after the request, past the 3 at which the video would have reported
  // "Reward". Closing early has to cancel that message, not just add one.
  runFor(3.0f);
  EXPECT_EQ(bridge->outcomes.size(), 1u) << "the watched outcome no longer comes";

  CurrentActivity::call("ADShowReward", {"Reward"});
  runFor(3.1f);
  EXPECT_EQ(bridge->outcomes.back(), "Reward") << "left to its end, the video reports its outcome";
  EXPECT_TRUE(activity->openAdverts(Time::realtimeSinceStartup()).empty());
}

// The second panel replaces the first, so two native requests and one interstitial leave two
// adverts. Asking for time 0 keeps expiry out of it, so the counts change just by replacement and
// by DestroyNativeAd.
TEST_F(DesktopActivityTest, OneNativePanelAtATimeAndDestroyNativeAdClosesIt) {
  DesktopActivity activity(DesktopActivitySettings{"VIVO", true, "Reward", 1.0f});
  activity.callMethod("ADShowNative", {});
  activity.callMethod("ADShowNative", {});
  activity.callMethod("ADShowChaPing", {});
  ASSERT_EQ(activity.openAdverts(0).size(), 2u);
  activity.callMethod("DestroyNativeAd", {});
  ASSERT_EQ(activity.openAdverts(0).size(), 1u);
  EXPECT_EQ(activity.openAdverts(0).front().kind, StandInAdvert::Kind::Interstitial);
}

TEST_F(DesktopActivityTest, AStandInFromItsFileKeepsItsRecordBesideIt) {
  const std::string settings = dir.write("activity.json", R"({"EnableAD": true, "rewardDelay": 0.5})");
  auto activity = DesktopActivity::fromFile(settings);
  activity->callMethod("ADShowReward", {"宝箱激励"});
  activity->callMethod("ADShowNative", {});
  // Adverts are listed in the order they opened, so the native panel is at the back, behind the
  // rewarded one.
  const int native = activity->openAdverts(0).back().id;
  activity->closeAdvert(native);
  (void)activity->openAdverts(1e9);
  // The query for time 1e9 just above is what closes the rewarded advert: expiry is noticed when
  // the list is asked for, and logged as "(time)" where closeAdvert gives "(button)". The activity
  // is still alive here, so its lines must already be in the file.
  std::ifstream in(dir.file(DesktopActivity::kRecordFileName));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"ADShowReward\t宝箱激励", "advert open rewarded", "ADShowNative",
                                             "advert open native", "advert closed native (button)",
                                             "advert closed rewarded (time)"}));
  Messages::clear();
}

}  // namespace
}  // namespace nw
