#pragma once
// A world with the loopback sheet service running and its address in the data directory's
// sheet_service.json, the reader and the ad parameters fresh, and the log captured.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/web_request.h"
#include "src/ads/framework/zur_cloud.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/ads/framework/zur_hz_show.h"
#include "src/common/instance.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"
#include "tools/sheet_service/sheet_service.h"

namespace nw::game::test {

inline constexpr const char* kPassword = "Q7pZ2kLm";
inline constexpr const char* kMainBook = "NightwardMainParameters-Workbook-Defaults-01";
inline constexpr const char* kAdsBook = "NightwardAdTriggers-Workbook-For-The-Tests-1";

inline std::string workbook(const std::string& adsRows = R"([{"name":"pause","rate":1,"delay":0}])") {
  return std::string(R"({"books": {")") + kMainBook +
         R"(": {"mainparams": [{"id": "main", "youtube": 0, "crosspromo": 0}]}, ")" + kAdsBook +
         R"(": {"ads": )" + adsRows + R"(, "characters": [{"name": "Nurse", "age": 41, "health": 0.5}]}}})";
}

class CloudTest : public nw::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    ZURCloud::resetForTests();
    ZURHZinit::resetTable();
    Singleton<ZURHZshow>::clear();
    Time::setTimeScale(1);
    std::string error;
    ASSERT_TRUE(service.start(0, error)) << error;
    configure(R"({"endpoint": ")" + service.endpoint() + R"(", "password": ")" + kPassword + R"("})");
    log = std::make_unique<LogCapture>();
  }
  void TearDown() override {
    log.reset();
    WebRequests::abortAll();
    WorldTest::TearDown();
    service.stop();
    ZURCloud::resetForTests();
    ZURHZinit::resetTable();
    Time::setTimeScale(1);
    DataPaths::setCurrent(previousDataDir);
    Settings::close();
  }

  /// Writes sheet_service.json; the connector reads it when the reader makes it.
  void configure(const std::string& json) {
    dataDir.write("sheet_service.json", json);
    DataPaths::setCurrent(dataDir.path());
  }

  /// Frames of 1/60 s of game time, each after a short real wait for the network, until `done` holds or
  /// `maxFrames` ran. Returns whether it held.
  bool frameUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      WebRequests::pollAll(2);
      step();
    }
    return done();
  }

  /// Captured lines that begin with `text`.
  int loggedStarting(const std::string& text) const {
    int n = 0;
    for (const LogLine& l : log->lines) n += l.text.starts_with(text) ? 1 : 0;
    return n;
  }
  bool passwordLogged() const {
    for (const LogLine& l : log->lines)
      if (l.text.find(kPassword) != std::string::npos) return true;
    return false;
  }

  nw::test::TempDir dataDir;
  std::string previousDataDir = DataPaths::current();
  tools::SheetService service{workbook(), kPassword};
  std::unique_ptr<LogCapture> log;
};

/// Records each call of a book callback.
struct BookCalls {
  std::vector<std::pair<std::string, bool>> calls;
  ZURCloud::BookCallback callback() {
    return [this](const std::string& id, bool ok) { calls.emplace_back(id, ok); };
  }
};

}  // namespace nw::game::test
