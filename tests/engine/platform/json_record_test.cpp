/*
 * Checks reading JSON text into plain structs and writing them back. A struct names its keys once,
 * in a fields template that hands each key and member to a visitor, and that one list serves both
 * directions, nested structs and vectors included. Reading starts from the values the struct
 * already holds and either applies the whole text or leaves the struct as it was, with an error
 * that gives the path to the bad value.
 */
#include "engine/platform/json_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nw {
namespace {

// The member initialisers double as the values for absent keys. Comparison is by all members, so
// tests can compare whole records.
struct Reward {
  std::string label = "none";
  int gold = 0;
  template <class V>
  void fields(V& v) {
    v("label", label);
    v("gold", gold);
  }
  bool operator==(const Reward&) const = default;
};

// Holds one member of each kind the reader handles. The defaults are mostly neither zero nor
// empty, so a member that was wrongly cleared can be told from one that kept its default.
struct Row {
  std::string name = "default";
  int rate = 3;
  float delay = 1.5f;
  double weight = 0.25;
  bool enabled = true;
  Reward reward;
  std::vector<int> counts = {7};
  std::vector<Reward> extras;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("rate", rate);
    v("delay", delay);
    v("weight", weight);
    v("enabled", enabled);
    v("reward", reward);
    v("counts", counts);
    v("extras", extras);
  }
  bool operator==(const Row&) const = default;
};

// Wraps the rows in an object, because a bare array at the top is refused.
struct Sheet {
  std::vector<Row> array;
  template <class V>
  void fields(V& v) {
    v("array", array);
  }
};

TEST(JsonRecord, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  Row row;
  JsonResult r = readJson(R"({"rate": 5, "colour": "red", "reward": {"gold": 500, "sound": 2},
                              "extras": [{"label": "chest"}, {}], "delay": null})",
                          row);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(row.rate, 5);
  EXPECT_EQ(row.name, "default");
  EXPECT_FLOAT_EQ(row.delay, 1.5f) << "null reads as a missing key";
  EXPECT_TRUE(row.enabled);
  // A nested object is merged in the same way: gold comes from the text, while label, absent
  // there, stays "none".
  EXPECT_EQ(row.reward, (Reward{"none", 500}));
  EXPECT_EQ(row.counts, std::vector<int>{7});
  ASSERT_EQ(row.extras.size(), 2u);
  EXPECT_EQ(row.extras[0], (Reward{"chest", 0}));
  EXPECT_EQ(row.extras[1], Reward{}) << "elements start from the element type's defaults";
}

TEST(JsonRecord, ReadsEveryFieldKind) {
  Row row;
  // Numbers may be written either way if the value fits: the integer 2 goes into a double, and 3.0
  // into an int because it is whole. The counts read replace the default {7} and are not added to
  // it.
  JsonResult r = readJson(R"({"name": "Сундук 宝箱", "rate": -2, "delay": 0.1, "weight": 2, "enabled": false,
                              "counts": [1, 2, 3.0], "reward": {"label": "x", "gold": 1}})",
                          row);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(row.name, "Сундук 宝箱");
  EXPECT_EQ(row.rate, -2);
  EXPECT_FLOAT_EQ(row.delay, 0.1f);
  EXPECT_DOUBLE_EQ(row.weight, 2.0);
  EXPECT_FALSE(row.enabled);
  EXPECT_EQ(row.counts, (std::vector<int>{1, 2, 3}));
}

TEST(JsonRecord, WrongTypesFailAndLeaveTheRecordUnchanged) {
  struct Case {
    const char* json;
    const char* errorPart;
  };
  // The expected text starts with the path, such as extras[1].label for a member of the second
  // element. 3000000000 is whole but above the int limit of 2147483647, and 1e300 fits a double
  // but not a float, whose limit is near 3.4e38. In the last case rate is valid and name is not,
  // so a reader that stored members as it went would leave rate at 9.
  const Case cases[] = {
      {R"({"rate": "5"})", "at rate: expected an integer, found a string"},
      {R"({"rate": 2.5})", "at rate: expected a whole number"},
      {R"({"rate": 3000000000})", "at rate: expected a whole number in the range of int"},
      {R"({"delay": "1"})", "at delay: expected a number, found a string"},
      {R"({"delay": 1e300})", "at delay: expected a number in the range of a float"},
      {R"({"enabled": 1})", "at enabled: expected a boolean, found an integer"},
      {R"({"name": 7})", "at name: expected a string, found an integer"},
      {R"({"name": ["a"]})", "at name: expected a string, found an array"},
      {R"({"reward": 5})", "at reward: expected an object, found an integer"},
      {R"({"reward": {"gold": true}})", "at reward.gold: expected an integer, found a boolean"},
      {R"({"counts": {"a": 1}})", "at counts: expected an array, found an object"},
      {R"({"counts": [1, "2"]})", "at counts[1]: expected an integer, found a string"},
      {R"({"extras": [{}, {"label": false}]})", "at extras[1].label: expected a string, found a boolean"},
      {R"([1, 2])", "at the top: expected an object, found an array"},
      {R"("text")", "at the top: expected an object, found a string"},
      {R"({"rate": 9, "name": 1})", "at name"},
  };
  for (const Case& c : cases) {
    Row row;
    // Differs from the default, so a failed read that reset the record would be noticed as well as
    // one that half filled it.
    row.name = "kept";
    const Row before = row;
    JsonResult r = readJson(c.json, row);
    EXPECT_FALSE(r.ok) << c.json;
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.json << " gave: " << r.error;
    EXPECT_EQ(row, before) << "a failed read changed the record: " << c.json;
  }
}

TEST(JsonRecord, InvalidJsonFailsWithoutThrowing) {
  const char* texts[] = {"",
                         "{",
                         R"({"rate": 5,})",
                         R"({"rate": 5} trailing)",
                         "{'rate': 5}",
                         "\xff\xfe",
                         R"({"name": "unterminated)"};
  for (const char* text : texts) {
    Row row;
    JsonResult r;
    EXPECT_NO_THROW(r = readJson(text, row)) << text;
    EXPECT_FALSE(r.ok) << text;
    // rfind with position 0 can match only at the start, so this checks that the error begins with
    // those words.
    EXPECT_EQ(r.error.rfind("invalid JSON", 0), 0u) << r.error;
    EXPECT_EQ(row, Row{});
  }
}

TEST(JsonRecord, ReadsAWrappedSheetOfRows) {
  Sheet sheet;
  ASSERT_TRUE(readJson(R"({ "array": [{"name": "win", "rate": 2, "delay": 3}, {"name": "pause"}]})", sheet));
  ASSERT_EQ(sheet.array.size(), 2u);
  EXPECT_EQ(sheet.array[0].name, "win");
  EXPECT_FLOAT_EQ(sheet.array[0].delay, 3.0f);
  EXPECT_EQ(sheet.array[1].rate, 3);

  // Reads into the sheet that still holds two rows. An array in the text replaces the old
  // elements, so an empty one must clear them.
  ASSERT_TRUE(readJson(R"({ "array": []})", sheet));
  EXPECT_TRUE(sheet.array.empty());
}

TEST(JsonRecord, WritesWhatItReadsBack) {
  Row row;
  row.name = "quote \" and 宝箱";
  row.rate = -7;
  // 0.1f widened to double is about 0.10000000149, so writing it as a double would give a long
  // number in place of 0.1.
  row.delay = 0.1f;
  row.weight = 1e-9;
  row.enabled = false;
  row.reward = {"gold", 500};
  row.counts = {};
  row.extras = {{"a", 1}, {"b", 2}};
  const std::string text = writeJson(row);
  EXPECT_NE(text.find(R"("delay":0.1,)"), std::string::npos)
      << "floats are written in their short form: " << text;
  Row back;
  // The written row has empty counts. If the writer left empty arrays out, the key would be
  // missing, these two values would stay and the comparison would fail.
  back.counts = {1, 2};
  ASSERT_TRUE(readJson(text, back)) << text;
  EXPECT_EQ(back, row);
}

}  // namespace
}  // namespace nw
