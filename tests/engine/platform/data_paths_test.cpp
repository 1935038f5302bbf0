/*
 * Checks how the data directory is chosen, created and remembered. Each test works below its own
 * temporary root, and EnvOverride changes HOME or XDG_DATA_HOME only for a scope, since the
 * environment is shared by the whole process. Resolving also creates the directory, so the tests
 * look at the file system as well as at the returned path.
 */
#include "engine/platform/data_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace nw {
namespace {

namespace fs = std::filesystem;

/// Sets or clears an environment variable and puts the old value back when it goes.
class EnvOverride {
 public:
  // No value means unset, which differs from an empty string. The old value is copied because
  // setenv may invalidate the pointer from getenv. The name is kept as a bare pointer and must
  // outlive the object.
  EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvOverride() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DataPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "nw-datapaths-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    root_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    DataPaths::setCurrent("");
    // With an error code a failed clean-up does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(DataPathsTest, ResolvesOverrideThenXdgThenHome) {
  const std::string home = (root_ / "home").string();
  const std::string xdg = (root_ / "xdg").string();
  struct Case {
    const char* name;
    std::string cli;
    std::optional<std::string> xdgValue;
    std::string expected;
  };
  const Case cases[] = {
      {"override wins", (root_ / "cli" / "deep").string(), xdg, (root_ / "cli" / "deep").string()},
      {"override without XDG", (root_ / "cli2").string(), std::nullopt, (root_ / "cli2").string()},
      {"XDG set", "", xdg, xdg + "/nightward"},
      {"XDG unset", "", std::nullopt, home + "/.local/share/nightward"},
      {"XDG empty", "", std::string(), home + "/.local/share/nightward"},
      {"XDG relative is ignored", "", std::string("relative/dir"), home + "/.local/share/nightward"},
  };
  EnvOverride homeEnv("HOME", home);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each pass, so the variable is restored before the next case sets its own.
    EnvOverride xdgEnv("XDG_DATA_HOME", c.xdgValue);
    std::string dir = DataPaths::resolveDataDir(c.cli);
    EXPECT_EQ(dir, c.expected);
    EXPECT_TRUE(fs::is_directory(dir));
  }
  // The relative XDG value must not leave a directory in the working directory either.
  EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(DataPathsTest, CreatedDirectoriesArePrivateAndExistingOnesUntouched) {
  fs::create_directories(root_ / "shared");
  fs::permissions(root_ / "shared", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  std::string dir = DataPaths::resolveDataDir((root_ / "shared" / "nightward").string());
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  // The mask drops the file type bits. The new directory is open to its owner only, while its
  // parent keeps the 0744 set above: 0700 + 0040 + 0004.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((root_ / "shared").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0744u);
}

TEST_F(DataPathsTest, ARelativeOverrideBecomesAbsolute) {
  const fs::path before = fs::current_path();
  fs::current_path(root_);
  std::string dir = DataPaths::resolveDataDir("rel");
  // Restored before the checks, as the working directory belongs to the whole process. The result
  // must therefore have been made absolute during the call.
  fs::current_path(before);
  EXPECT_EQ(dir, (root_ / "rel").string());
  EXPECT_TRUE(fs::is_directory(root_ / "rel"));
}

TEST_F(DataPathsTest, SettingsFileLivesInTheCurrentDirectory) {
  DataPaths::setCurrent((root_ / "data").string());
  EXPECT_EQ(DataPaths::current(), (root_ / "data").string());
  EXPECT_EQ(DataPaths::settingsFile(), (root_ / "data" / "settings.db").string());
}

TEST_F(DataPathsTest, CurrentDefaultsToTheResolvedDirectory) {
  EnvOverride xdgEnv("XDG_DATA_HOME", (root_ / "xdg").string());
  // An empty path means none is set, so current() resolves one from the environment and creates
  // it.
  DataPaths::setCurrent("");
  EXPECT_EQ(DataPaths::current(), (root_ / "xdg" / "nightward").string());
  EXPECT_TRUE(fs::is_directory(DataPaths::current()));
}

}  // namespace
}  // namespace nw
