#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/desktop_audio_advert.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/component_types.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

/// Hosts a client as the game's audio-advert starter would, keeping every state it was told.
class AdvertHost : public Behaviour {
 public:
  NW_COMPONENT(AdvertHost)
  std::unique_ptr<AudioAdvertClient> client;
  std::vector<AudioAdvertState> states;
  float readyAt = -1;
  // The callback is registered before prepare(), so no report can be missed. Calling begin() again
  // replaces the client, and its call counters start from zero.
  void begin(int accountId) {
    client = PlatformServices::createAudioAdvertClient(accountId, this);
    client->setPreview(11);
    client->onStateChanged([this](AudioAdvertState s) {
      states.push_back(s);
      if (s == AudioAdvertState::ReadyForPlayback) {
        readyAt = Time::realtimeSinceStartup();
        client->show();
      }
    });
    client->prepare();
  }
  // Needs begin() to have run. The cast throws std::bad_cast if the client is of another type.
  DesktopAudioAdvertClient& standIn() { return dynamic_cast<DesktopAudioAdvertClient&>(*client); }
};

class AudioAdvertTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    DataPaths::setCurrent(dir.path());
    PlatformServices::reset();
    host = make("Adman")->addComponent<AdvertHost>();
    wake();
  }
  void TearDown() override {
    PlatformServices::reset();
    DataPaths::setCurrent("");
    WorldTest::TearDown();
  }
  test::TempDir dir;
  AdvertHost* host = nullptr;
};

TEST_F(AudioAdvertTest, StandInStaysUnreadyByDefault) {
  for (const char* file : {"", R"({"readyDelay": 0})", R"({"ready": "yes"})"}) {
    SCOPED_TRACE(file);
    // The empty entry stands for no file at all. The other two show that a delay alone does not
    // make it ready, and that the text "yes" does not count as true.
    if (*file) dir.write("audio_advert.json", file);
    host->begin(7081);
    host->client->rotate();
    runFor(5.0f);
    EXPECT_TRUE(host->states.empty());
    EXPECT_EQ(host->standIn().state(), AudioAdvertState::Preparing);
    host->client->show();
    EXPECT_NE(host->standIn().state(), AudioAdvertState::Playing) << "nothing fetched, nothing to play";
    EXPECT_EQ(host->standIn().accountId(), 7081);
    EXPECT_EQ(host->standIn().preview(), 11);
    EXPECT_EQ(host->standIn().rotateCalls(), 1);
  }
}

TEST_F(AudioAdvertTest, StandInToldReadyReportsOnceAfterItsRealTimeDelay) {
  dir.write("audio_advert.json", R"({"ready": true, "readyDelay": 0.5})");
  // Game time stands still for the whole test, so the delay can only run out in real time.
  Time::setTimeScale(0);
  const float preparedAt = Time::realtimeSinceStartup();
  host->begin(7081);
  EXPECT_TRUE(host->states.empty()) << "not from inside prepare()";
  host->client->prepare();
  runFor(0.45f);
  EXPECT_TRUE(host->states.empty());
  runFor(1.0f);
  // Two prepare() calls still give one report. Playing is not in the list: show() changes the
  // state without calling back.
  ASSERT_EQ(host->states, std::vector<AudioAdvertState>{AudioAdvertState::ReadyForPlayback});
  // A report can be noticed up to one frame late, hence the tolerance of a frame plus rounding.
  EXPECT_NEAR(host->readyAt - preparedAt, 0.5f, kFrame + 1e-4f);
  EXPECT_EQ(host->standIn().state(), AudioAdvertState::Playing);
  EXPECT_EQ(host->standIn().prepareCalls(), 2);
  EXPECT_EQ(host->standIn().showCalls(), 1);
}

TEST_F(AudioAdvertTest, NoReportOnceTheClientOrItsHostIsGone) {
  dir.write("audio_advert.json", R"({"ready": true, "readyDelay": 0.1})");
  host->begin(1);
  host->client.reset();
  runFor(0.5f);
  EXPECT_TRUE(host->states.empty());

  auto* second = make("Second")->addComponent<AdvertHost>();
  second->begin(2);
  // Taken out of the host, which would otherwise destroy the client along with itself; here the
  // client must outlive its host and stay silent.
  auto orphan = std::move(second->client);
  bool called = false;
  orphan->onStateChanged([&](AudioAdvertState) { called = true; });
  world().destroy(&second->gameObject());
  runFor(0.5f);
  EXPECT_FALSE(called);
}

TEST_F(AudioAdvertTest, InstalledFactoryMakesTheClients) {
  std::vector<int> accounts;
  // Holds a reference to the local list, so it must not be called after this test returns. Its
  // settings say ready with zero delay, so no data file is needed.
  PlatformServices::setAudioAdvertFactory([&](int accountId, Behaviour* h) {
    accounts.push_back(accountId);
    return std::make_unique<DesktopAudioAdvertClient>(accountId, h, DesktopAudioAdvertSettings{true, 0.0f});
  });
  host->begin(99);
  step(2);
  EXPECT_EQ(accounts, std::vector<int>{99});
  EXPECT_EQ(host->states, std::vector<AudioAdvertState>{AudioAdvertState::ReadyForPlayback});
}

}  // namespace
}  // namespace nw
