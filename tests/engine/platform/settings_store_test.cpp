/*
 * Checks that typed values written to a settings store read back unchanged, both in memory and
 * from a file. The parameterised tests write through writer() and then read through reader(),
 * which for the file backend closes the first store and opens another on the same path, so the
 * values read have been through the disk. Plain tests open their own stores to cover a missing
 * directory and two stores on one file. The last group uses the static Settings calls, which share
 * one store across the process, so the fixture closes it after each test.
 */
#include "engine/platform/settings_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "support/temp_dir.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

enum class Backend { Memory, FileReopened };

/// Writes with one store and reads with another: the same one in memory, a fresh one on the same file.
class SettingsStoreTypes : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Memory) {
      writer_ = SettingsStore::openInMemory();
    } else {
      // Only the store is kept from the open result. If it is null, the assertion below fails and
      // the test body is not run.
      writer_ = SettingsStore::open(dir_.file("settings.db")).store;
    }
    ASSERT_NE(writer_, nullptr);
  }
  // In the file case the first call closes the writer before it opens the file again, so writer()
  // must not be used afterwards: writer_ is null from then on. Later calls skip the reopening and
  // return the same reader_. In the memory case the writer itself is returned, since closing it
  // would lose the values.
  SettingsStore& reader() {
    if (GetParam() == Backend::FileReopened && writer_) {
      writer_.reset();
      SettingsStore::OpenResult r = SettingsStore::open(dir_.file("settings.db"));
      EXPECT_TRUE(r.movedAsideTo.empty());
      reader_ = std::move(r.store);
    }
    return reader_ ? *reader_ : *writer_;
  }
  SettingsStore& writer() { return *writer_; }

  // Declared before the stores, because members are destroyed in reverse order: both stores are
  // gone before the folder object is.
  TempDir dir_;
  std::unique_ptr<SettingsStore> writer_, reader_;
};

TEST_P(SettingsStoreTypes, EachTypeReadsBackAndOtherTypesReadTheDefault) {
  // Only the field that matches type is written and compared; the other two are fillers.
  struct Case {
    const char* key;
    SettingType type;
    int i;
    float f;
    std::string s;
  };
  // Values that a careless conversion would damage: both ends of int, 0.1f, which binary cannot
  // hold exactly, infinity, text outside ASCII, and a tab with a line break.
  const Case cases[] = {
      {"Gold", SettingType::Int, 1000, 0, ""},
      {"min", SettingType::Int, std::numeric_limits<int>::min(), 0, ""},
      {"max", SettingType::Int, std::numeric_limits<int>::max(), 0, ""},
      {"zero", SettingType::Int, 0, 0, ""},
      {"timerFromLastShow", SettingType::Float, 0, 99999.0f, ""},
      {"tenth", SettingType::Float, 0, 0.1f, ""},
      {"negative", SettingType::Float, 0, -3.25e-7f, ""},
      {"huge", SettingType::Float, 0, std::numeric_limits<float>::infinity(), ""},
      {"text", SettingType::String, 0, 0, "Сработал триггер 触发"},
      {"empty", SettingType::String, 0, 0, ""},
      {"tabbed", SettingType::String, 0, 0, "a\tb\nc"},
      {"", SettingType::String, 0, 0, "empty key"},
  };
  for (const Case& c : cases) {
    switch (c.type) {
      case SettingType::Int:
        ASSERT_TRUE(writer().setInt(c.key, c.i)) << c.key;
        break;
      case SettingType::Float:
        ASSERT_TRUE(writer().setFloat(c.key, c.f)) << c.key;
        break;
      case SettingType::String:
        ASSERT_TRUE(writer().setString(c.key, c.s)) << c.key;
        break;
    }
  }
  SettingsStore& r = reader();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(r.hasKey(c.key));
    // The defaults differ from every stored value, so a getter that converted between types would
    // show: "zero" holds the int 0, and getFloat must give -7.5 for it, not 0.
    EXPECT_EQ(r.getInt(c.key, -7), c.type == SettingType::Int ? c.i : -7);
    EXPECT_EQ(r.getFloat(c.key, -7.5f), c.type == SettingType::Float ? c.f : -7.5f);
    EXPECT_EQ(r.getString(c.key, "def"), c.type == SettingType::String ? c.s : "def");
  }
  EXPECT_FALSE(r.hasKey("missing"));
  EXPECT_EQ(r.getInt("missing", 3), 3);
  EXPECT_EQ(r.getFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(r.getString("missing", "x"), "x");
  EXPECT_EQ(r.getString("missing"), "");
}

// A key holds one value of one type. The later write wins and the getter of the earlier type falls
// back to its default: "k" goes from 5 to "five", so getInt gives -1.
TEST_P(SettingsStoreTypes, WritingAnotherTypeReplacesTheValue) {
  ASSERT_TRUE(writer().setInt("k", 5));
  ASSERT_TRUE(writer().setString("k", "five"));
  ASSERT_TRUE(writer().setFloat("f", 1.5f));
  ASSERT_TRUE(writer().setInt("f", 2));
  SettingsStore& r = reader();
  EXPECT_EQ(r.getInt("k", -1), -1);
  EXPECT_EQ(r.getString("k"), "five");
  EXPECT_EQ(r.getFloat("f", -1.0f), -1.0f);
  EXPECT_EQ(r.getInt("f"), 2);
}

TEST_P(SettingsStoreTypes, DeleteKeyAndDeleteAll) {
  ASSERT_TRUE(writer().setInt("a", 1));
  ASSERT_TRUE(writer().setInt("b", 2));
  ASSERT_TRUE(writer().setString("c", "3"));
  EXPECT_TRUE(writer().deleteKey("a"));
  // The result tells whether something was removed, so a second delete of the same key is false,
  // as is one for a key that was not written.
  EXPECT_FALSE(writer().deleteKey("a"));
  EXPECT_FALSE(writer().deleteKey("never"));
  EXPECT_FALSE(writer().hasKey("a"));
  EXPECT_EQ(writer().getInt("a", 9), 9);
  EXPECT_TRUE(writer().hasKey("b"));
  ASSERT_TRUE(writer().deleteAll());
  // Shows that a cleared store still takes values. It must be the one entry left, which the count
  // at the end confirms.
  ASSERT_TRUE(writer().setInt("after", 4));
  SettingsStore& r = reader();
  EXPECT_FALSE(r.hasKey("b"));
  EXPECT_FALSE(r.hasKey("c"));
  EXPECT_EQ(r.getInt("after"), 4);
  EXPECT_EQ(r.entries().size(), 1u);
}

TEST_P(SettingsStoreTypes, EntriesAreSortedByKeyWithTypeAndText) {
  ASSERT_TRUE(writer().setString("b", "x y"));
  ASSERT_TRUE(writer().setFloat("a", 0.1f));
  ASSERT_TRUE(writer().setInt("B", -3));
  ASSERT_TRUE(writer().setFloat("c", 99999.0f));
  ASSERT_TRUE(writer().save());
  std::vector<SettingEntry> e = reader().entries();
  ASSERT_EQ(e.size(), 4u);
  // Keys sort by byte value, so "B" (66) comes before "a" (97). Floats are given in short form:
  // 0.1f as 0.1 without the digits of its binary error, and 99999.0f without a fraction.
  const std::tuple<std::string, std::string_view, std::string> expected[] = {
      {"B", "int", "-3"}, {"a", "float", "0.1"}, {"b", "string", "x y"}, {"c", "float", "99999"}};
  for (size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(e[i].key, std::get<0>(expected[i]));
    EXPECT_EQ(settingTypeName(e[i].type), std::get<1>(expected[i]));
    EXPECT_EQ(e[i].value, std::get<2>(expected[i]));
  }
  std::optional<SettingEntry> one = reader().entry("a");
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->value, "0.1");
  EXPECT_FALSE(reader().entry("zz").has_value());
}

TEST_P(SettingsStoreTypes, NanIsRefusedAndTheOldValueStays) {
  ASSERT_TRUE(writer().setFloat("f", 1.25f));
  LogCapture log;
  // The refusal must come before the stored value is touched: it returns false, logs one line, and
  // 1.25 is still there for both backends.
  EXPECT_FALSE(writer().setFloat("f", std::nanf("")));
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(reader().getFloat("f"), 1.25f);
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreTypes,
                         ::testing::Values(Backend::Memory, Backend::FileReopened),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "File"; });

TEST(SettingsStore, OpenFailsWithoutMovingWhenTheDirectoryIsMissing) {
  TempDir dir;
  LogCapture log;
  SettingsStore::OpenResult r = SettingsStore::open(dir.file("no-such-dir/settings.db"));
  EXPECT_EQ(r.store, nullptr);
  EXPECT_TRUE(r.movedAsideTo.empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].text.find("no-such-dir/settings.db"), std::string::npos);
}

// Both stores stay open on one path, so a value that one has written or read must not hide a later
// write by the other: tool writes 500 and then has to read the 600 that game put in its place.
TEST(SettingsStore, TwoStoresOnOneFileSeeEachOthersWrites) {
  TempDir dir;
  auto game = SettingsStore::open(dir.file("settings.db")).store;
  auto tool = SettingsStore::open(dir.file("settings.db")).store;
  ASSERT_TRUE(game && tool);
  ASSERT_TRUE(tool->setInt("Gold", 500));
  EXPECT_EQ(game->getInt("Gold"), 500);
  ASSERT_TRUE(game->setInt("Gold", 600));
  EXPECT_TRUE(tool->save());
  EXPECT_EQ(tool->getInt("Gold"), 600);
}

class SettingsFacade : public ::testing::Test {
 protected:
  // Runs before dir_ is destroyed, so the shared store is closed while its folder object still
  // exists.
  void TearDown() override { Settings::close(); }
  TempDir dir_;
};

TEST_F(SettingsFacade, WithNothingOpenItRunsOnAFreshStoreInMemory) {
  Settings::close();
  EXPECT_EQ(Settings::getInt("Gold", 7), 7);
  EXPECT_EQ(Settings::path(), ":memory:");
  EXPECT_TRUE(Settings::setInt("Gold", 10));
  EXPECT_EQ(Settings::getInt("Gold"), 10);
  Settings::close();
  // The close above dropped the memory store together with its 10; this call runs on a new one.
  EXPECT_FALSE(Settings::hasKey("Gold"));
}

TEST_F(SettingsFacade, ValuesSurviveCloseAndReopen) {
  const std::string file = dir_.file("settings.db");
  ASSERT_TRUE(Settings::open(file));
  EXPECT_EQ(Settings::path(), file);
  ASSERT_TRUE(Settings::setInt("Level", 2));
  ASSERT_TRUE(Settings::setFloat("timerFromLastShow", 12.5f));
  ASSERT_TRUE(Settings::setString("name", "night"));
  ASSERT_TRUE(Settings::save());
  Settings::close();
  EXPECT_EQ(Settings::path(), "");
  ASSERT_TRUE(Settings::open(file));
  EXPECT_EQ(Settings::getInt("Level"), 2);
  EXPECT_EQ(Settings::getFloat("timerFromLastShow", 99999.0f), 12.5f);
  EXPECT_EQ(Settings::getString("name"), "night");
  EXPECT_EQ(Settings::entries().size(), 3u);
  EXPECT_TRUE(Settings::deleteKey("name"));
  EXPECT_TRUE(Settings::deleteAll());
  EXPECT_FALSE(Settings::hasKey("Level"));
}

// A failed open returns false and logs one line, but the static calls go on working: the 3 is
// written to a store in memory and read back from there.
TEST_F(SettingsFacade, AFileThatCannotBeOpenedLeavesTheGameOnAStoreInMemory) {
  LogCapture log;
  EXPECT_FALSE(Settings::open(dir_.file("missing/settings.db")));
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(Settings::setInt("Gold", 3));
  EXPECT_EQ(Settings::getInt("Gold"), 3);
  EXPECT_EQ(Settings::path(), ":memory:");
}

}  // namespace
}  // namespace nw
