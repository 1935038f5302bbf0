/*
 * Checks how addresses are opened, how programs are started and where the company name comes from.
 * The fixture swaps the launcher for one that records argument lists, so no browser starts; the
 * spawn tests run without the fixture and start real processes. LogCapture counts the lines each
 * outcome writes, because a refusal or a fallback must be reported once and a success not at all.
 */
#include "engine/platform/application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "support/temp_dir.h"

namespace nw {
namespace {

using namespace std::string_literals;

/// Puts a recording launcher in place of the browser opener for the test's life.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::resetForTests();
    Application::setLauncher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    // The installed launcher captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    Application::setLauncher(nullptr);
    DataPaths::setCurrent("");
  }
  std::vector<std::vector<std::string>> launched;
};

TEST_F(ApplicationTest, OpensOnlyHttpAndHttpsAddressesAsOneArgument) {
  struct Case {
    // A std::string and not a char pointer, because the last case contains a NUL byte that would
    // cut a C string short and make the address look acceptable.
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"http://example.org/channel", true},
      {"https://example.org/", true},
      {"HTTP://EXAMPLE.ORG", true},
      {"hTtPs://example.org/a?b=c&d=e", true},
      {"https://example.org/a b\"c'd;rm -rf ~ $(id) `id` | cat", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org", false},
      {"mailto:someone@example.org", false},
      {"http:example.org", false},
      {"https:/example.org", false},
      {" https://example.org", false},
      {"--help", false},
      {"", false},
      {"https://example.org/\0evil"s, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    launched.clear();
    LogCapture log;
    EXPECT_EQ(Application::openURL(c.url), c.opens);
    if (c.opens) {
      ASSERT_EQ(launched.size(), 1u);
      // The address stays one unchanged argument, even with spaces, quotes and semicolons in it.
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_TRUE(launched.empty());
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    }
  }
}

TEST_F(ApplicationTest, LauncherFailureIsReported) {
  Application::setLauncher([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(Application::openURL("https://example.org"));
}

TEST(ApplicationSpawn, StartsTheProgramWithoutAShell) {
  test::TempDir dir;
  // Through a shell this would touch "a", "b" and "pwned" instead.
  const std::string target = dir.file("a b;touch pwned $(id)");
  ASSERT_TRUE(Application::spawnDetached({"touch", target}));
  // The spawn returns without waiting for the program, so the file may appear later. Polls up to
  // 500 times at 10 ms, about five seconds, and stops as soon as it exists.
  for (int i = 0; i < 500 && !std::filesystem::exists(target); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(dir.file("a")));
}

TEST(ApplicationSpawn, AMissingProgramFailsWithOneLine) {
  Log::resetForTests();
  LogCapture log;
  EXPECT_FALSE(Application::spawnDetached({"nightward-no-such-program"}));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ApplicationTest, CompanyNameComesFromTheDataDirectory) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::string expected;
    // Lines written by both calls together. A missing, malformed or mistyped file gives one; a
    // valid file that lacks the key falls back silently.
    size_t logLines;
  };
  const Case cases[] = {
      {"no file", std::nullopt, Application::kDefaultCompanyName, 1},
      {"named", R"({"companyName": "Lantern Works"})", "Lantern Works", 0},
      {"other keys only", R"({"productName": "Nightward"})", Application::kDefaultCompanyName, 0},
      {"malformed", R"({"companyName": )", Application::kDefaultCompanyName, 1},
      {"wrong type", R"({"companyName": 7})", Application::kDefaultCompanyName, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (c.file) dir.write("application.json", *c.file);
    // A new directory for each case also makes the name be read again; within one directory the
    // first result is kept, fallback included.
    DataPaths::setCurrent(dir.path());
    LogCapture log;
    EXPECT_EQ(Application::companyName(), c.expected);
    EXPECT_EQ(Application::companyName(), c.expected) << "read once per data directory";
    EXPECT_EQ(log.lines.size(), c.logLines);
  }
}

}  // namespace
}  // namespace nw
