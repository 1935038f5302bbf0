/*
 * Puts damaged or foreign files where the settings store belongs and checks how
 * SettingsStore::open recovers. An unreadable file is renamed with a timestamp, its bytes kept,
 * one error line is logged and an empty store takes its place. The helpers build the bad files
 * byte by byte or through SQLite itself, and the tests then compare the renamed file with what was
 * written. Stores are closed before their file is read, patched or removed directly.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "support/temp_dir.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

class SettingsCorrupt : public ::testing::Test {
 protected:
  test::TempDir temp_;
  fs::path dir_ = temp_.path();
  std::string file_ = temp_.file("settings.db");
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a missing file fails the comparisons with non-empty contents.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of the statement, so the bytes are written out
  // and the file closed before the caller goes on.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A small generator with a fixed start, so the bytes are the same on every run. The output is
// taken from bit 16 up because the low bits of such a generator repeat after a short cycle. The
// unsigned arithmetic wraps by definition.
std::string noise(size_t n) {
  std::string s(n, '\0');
  unsigned x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return s;
}

void runSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

void makeStore(const std::string& path) {
  auto store = SettingsStore::open(path).store;
  ASSERT_NE(store, nullptr);
  // Filled so that there is a real table to damage. The store closes on return, which lets patch
  // edit the file directly.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->setInt("key" + std::to_string(i), i));
}

/// Overwrites `bytes.size()` bytes of the closed file at `offset`.
void patch(const std::string& path, size_t offset, const std::string& bytes) {
  std::string all = readBytes(path);
  ASSERT_GE(all.size(), offset + bytes.size());
  all.replace(offset, bytes.size(), bytes);
  writeBytes(path, all);
}

TEST_F(SettingsCorrupt, AnUnreadableFileIsMovedAsideWithOneErrorLineAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  // The header text is given its length of 16 because it ends in a zero byte, where a plain
  // conversion would stop; with 8176 bytes of noise it makes 8192. Offsets 68 and 60 are SQLite's
  // application id and user version, so those two files are sound databases that are merely not
  // recognised. The last case leaves the first 4096 bytes alone, so the damage lies behind an
  // intact header.
  const Case cases[] = {
      {"garbage bytes", [](const std::string& p) { writeBytes(p, noise(5000)); }},
      {"text", [](const std::string& p) { writeBytes(p, "Gold=1000\nLevel=2\n"); }},
      {"a database header over garbage",
       [](const std::string& p) { writeBytes(p, std::string("SQLite format 3\0", 16) + noise(8176)); }},
      {"a database of another program",
       [](const std::string& p) {
         runSql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 3);");
       }},
      {"another program's key/value table",
       [](const std::string& p) {
         runSql(
             p,
             "CREATE TABLE settings(k TEXT PRIMARY KEY, v TEXT); INSERT INTO settings VALUES('Gold','1');");
       }},
      {"a store claimed by another program",
       [](const std::string& p) {
         makeStore(p);
         patch(p, 68, std::string("\x12\x34\x56\x78", 4));
       }},
      {"a store of an unknown version",
       [](const std::string& p) {
         makeStore(p);
         patch(p, 60, std::string("\0\0\0\x07", 4));
       }},
      {"a store whose table page was overwritten",
       [](const std::string& p) {
         makeStore(p);
         patch(p, 4096, std::string(4096, '\xff'));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(file_);
    // A failed ASSERT inside a helper leaves just that helper, so the test has to stop itself
    // here.
    if (::testing::Test::HasFatalFailure()) return;
    const std::string original = readBytes(file_);

    LogCapture log;
    SettingsStore::OpenResult r = SettingsStore::open(file_);
    ASSERT_NE(r.store, nullptr) << r.error;
    // The path is escaped before it goes into the pattern: "settings.db" becomes "settings\.db",
    // or its dot would match any character. After it come eight digits, six digits and an optional
    // number for names already taken.
    const std::regex asideName(std::regex_replace(file_, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                               R"(\.corrupt-\d{8}-\d{6}(-\d+)?)");
    EXPECT_TRUE(std::regex_match(r.movedAsideTo, asideName)) << r.movedAsideTo;
    EXPECT_TRUE(readBytes(r.movedAsideTo) == original) << "the unreadable file was not kept as it was";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find("\"" + file_ + "\""), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find("\"" + r.movedAsideTo + "\""), std::string::npos) << log.lines[0].text;

    EXPECT_TRUE(r.store->entries().empty());
    ASSERT_TRUE(r.store->setInt("Gold", 250));
    // Closed before the second open, so the value read back comes from the file and the
    // replacement is shown to be a store that opens without complaint.
    r.store.reset();
    log.clear();
    SettingsStore::OpenResult again = SettingsStore::open(file_);
    ASSERT_NE(again.store, nullptr);
    EXPECT_TRUE(again.movedAsideTo.empty());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(again.store->getInt("Gold"), 250);
    again.store.reset();
    // The next case must start without a file, or makeStore would open this store and not make a
    // new one.
    fs::remove(file_);
  }
}

TEST_F(SettingsCorrupt, RepeatedFailuresKeepEveryMovedFile) {
  LogCapture log;
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    // Quick succession: the second and third land in the same second as the first, as a rule.
    const std::string bytes = "not a store " + std::to_string(i);
    writeBytes(file_, bytes);
    SettingsStore::OpenResult r = SettingsStore::open(file_);
    ASSERT_NE(r.store, nullptr);
    // insert reports false for a name already in the set, which would mean two files were moved to
    // the same place.
    EXPECT_TRUE(names.insert(r.movedAsideTo).second) << "an earlier moved file was overwritten";
    r.store.reset();
  }
  EXPECT_EQ(log.lines.size(), 3u);
  int i = 0;
  // The set is walked in sorted order, which is also the order of creation: a plain timestamp
  // sorts before the same one with a number behind it, and later times sort after. So i matches
  // the contents.
  for (const std::string& name : names)
    EXPECT_EQ(readBytes(name), "not a store " + std::to_string(i++)) << name;
}

TEST_F(SettingsCorrupt, TheJournalOfAnUnreadableFileMovesWithIt) {
  writeBytes(file_, noise(3000));
  // SQLite finds these side files by the database's name. Left behind, the old journal would sit
  // beside the new store as if it belonged to it.
  writeBytes(file_ + "-wal", "old journal");
  writeBytes(file_ + "-shm", "old index");
  LogCapture log;
  SettingsStore::OpenResult r = SettingsStore::open(file_);
  ASSERT_NE(r.store, nullptr);
  EXPECT_EQ(readBytes(r.movedAsideTo + "-wal"), "old journal");
  ASSERT_TRUE(r.store->setString("fresh", "yes"));
  EXPECT_EQ(r.store->getString("fresh"), "yes");
}

// SQLite takes a file of length zero for a new database, so there is nothing to keep and nothing
// to report.
TEST_F(SettingsCorrupt, AnEmptyFileIsAFreshStoreNotACorruptOne) {
  writeBytes(file_, "");
  LogCapture log;
  SettingsStore::OpenResult r = SettingsStore::open(file_);
  ASSERT_NE(r.store, nullptr);
  EXPECT_TRUE(r.movedAsideTo.empty());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(r.store->setInt("Level", 1));
}

}  // namespace
}  // namespace nw
