#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/temp_dir.h"

#include "engine/core/log.h"
#include "engine/platform/settings_command.h"
#include "engine/platform/settings_store.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// Root may write anywhere; the child drops to an ordinary user so that a read-only folder is one for it too.
void becomeOrdinaryUser() {
  if (::geteuid() != 0) return;
  if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
    std::fprintf(stderr, "cannot leave root\n");
    std::_Exit(3);
  }
}

void setReadOnly(const fs::path& dir, bool readOnly) {
  const auto read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(dir, readOnly ? read | exec : fs::perms::owner_all);
  for (const auto& f : fs::directory_iterator(dir))
    fs::permissions(f.path(), readOnly ? read : fs::perms::owner_read | fs::perms::owner_write);
}

// Runs in the child process of the test below; 0 when everything was as expected.
int readOnlyChild(const std::string& dir, const std::string& file) {
  becomeOrdinaryUser();
  bool ok = true;
  {
    LogCapture log;
    SettingsStore::OpenResult r = SettingsStore::open(file);
    ok = r.store && r.readOnly && r.store->getInt("Gold") == 1500 &&
         r.store->getFloat("timerFromLastShow") == 12.5f && r.store->getString("speedUp") == "1" &&
         log.lines.size() == 1 && log.lines[0].text == r.notice;
    // The game plays on: what it writes lives in memory.
    ok = ok && r.store->setInt("Gold", 1600) && r.store->getInt("Gold") == 1600;
    for (const LogLine& l : log.lines) std::fprintf(stderr, "%s\n", l.text.c_str());
  }
  // The maintainer command lists it, refuses to change it and says each thing once.
  std::ostringstream out, err, out2, err2;
  ok = ok && runSettingsCommand({"list"}, dir, out, err) == 0 &&
       out.str().find("Gold\tint\t1500\n") != std::string::npos;
  ok = ok && runSettingsCommand({"set", "Gold", "int", "0"}, dir, out2, err2) == 1 &&
       err2.str().ends_with("changes will not be kept\nsettings: nothing was changed\n");
  std::fprintf(stderr, "%s%s", err.str().c_str(), err2.str().c_str());
  std::fflush(stderr);
  return ok ? 0 : 1;
}

TEST(SettingsReadOnly, AStoreThatCannotBeWrittenIsReadAndSaysChangesAreNotKept) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TempDir dir;
  const std::string file = dir.file("settings.db");
  {
    SettingsStore::OpenResult r = SettingsStore::open(file);
    ASSERT_TRUE(r.store) << r.error;
    r.store->setInt("Gold", 1500);
    r.store->setFloat("timerFromLastShow", 12.5f);
    r.store->setString("speedUp", "1");
  }
  setReadOnly(dir.path(), true);
  EXPECT_EXIT(std::_Exit(readOnlyChild(dir.path(), file)), ::testing::ExitedWithCode(0),
              "cannot be written \\(.*\\); the progress in it is read, but changes will not be kept");
  setReadOnly(dir.path(), false);
  SettingsStore::OpenResult again = SettingsStore::open(file);
  ASSERT_TRUE(again.store);
  EXPECT_FALSE(again.readOnly);
  EXPECT_EQ(again.store->getInt("Gold"), 1500) << "the stored progress is as it was";
}

}  // namespace
}  // namespace nw
