/*
 * Calls the settings command as a function, with string streams in place of the terminal, and
 * checks its exit code and both outputs. A run is given just its arguments and the directory, so
 * values pass from one run to the next through settings.db there. The codes tell outcomes apart: 0
 * for done, 1 for an absent key or a store that cannot be opened, 2 for arguments that are
 * refused.
 */
#include "engine/platform/settings_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

class SettingsCommand : public ::testing::Test {
 protected:
  struct Run {
    int code;
    std::string out, err;
  };
  Run run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = runSettingsCommand(args, dir_.string(), out, err);
    return {code, out.str(), err.str()};
  }

  test::TempDir temp_;
  // Members are initialised in the order they are declared, so temp_ has to stay above this line.
  fs::path dir_ = temp_.path();
};

// The steps are one session and their order matters, since later ones read what earlier ones
// stored.
TEST_F(SettingsCommand, VerbsInSequence) {
  struct Step {
    std::vector<std::string> args;
    int code;
    std::string out;
    // False in all the rows: asking for or deleting an absent key is told by code 1 alone, with
    // nothing printed.
    bool errorText;
  };
  // A blank value prints an empty line with code 0, which sets it apart from an absent key. The
  // list is sorted by byte value, so Gold and Name come before blank. A tab inside a value is
  // printed as \t and a backslash is doubled, which keeps an entry to one line of three columns.
  // Setting Gold as a string replaces the int, type included.
  const Step steps[] = {
      {{"list"}, 0, "", false},
      {{"get", "Gold"}, 1, "", false},
      {{"delete", "Gold"}, 1, "", false},
      {{"set", "Gold", "int", "1000"}, 0, "", false},
      {{"set", "min", "int", "-2147483648"}, 0, "", false},
      {{"set", "max", "int", "2147483647"}, 0, "", false},
      {{"set", "timerFromLastShow", "float", "99999"}, 0, "", false},
      {{"set", "tenth", "float", "0.1"}, 0, "", false},
      {{"set", "Name", "string", "a\tb\\c"}, 0, "", false},
      {{"set", "blank", "string", ""}, 0, "", false},
      {{"get", "Gold"}, 0, "1000\n", false},
      {{"get", "tenth"}, 0, "0.1\n", false},
      {{"get", "blank"}, 0, "\n", false},
      {{"list"},
       0,
       "Gold\tint\t1000\nName\tstring\ta\\tb\\\\c\nblank\tstring\t\nmax\tint\t2147483647\nmin\tint\t-"
       "2147483648\n"
       "tenth\tfloat\t0.1\ntimerFromLastShow\tfloat\t99999\n",
       false},
      {{"set", "Gold", "string", "rich"}, 0, "", false},
      {{"get", "Gold"}, 0, "rich\n", false},
      {{"delete", "Gold"}, 0, "", false},
      {{"get", "Gold"}, 1, "", false},
      {{"delete", "Gold"}, 1, "", false},
      {{"reset"}, 0, "", false},
      {{"list"}, 0, "", false},
  };
  for (const Step& s : steps) {
    std::string line;
    for (const auto& a : s.args) line += a + " ";
    SCOPED_TRACE(line);
    Run r = run(s.args);
    EXPECT_EQ(r.code, s.code);
    EXPECT_EQ(r.out, s.out);
    EXPECT_EQ(!r.err.empty(), s.errorText) << r.err;
  }
}

TEST_F(SettingsCommand, BadValuesAreRefusedAndChangeNothing) {
  ASSERT_EQ(run({"set", "Gold", "int", "5"}).code, 0);
  ASSERT_EQ(run({"set", "Speed", "float", "1.5"}).code, 0);
  // The whole argument must be a number of the named type: a space in front, letters behind or a
  // hex prefix is refused. 2147483648 and -2147483649 lie one beyond the int range, and 1e39 is
  // above the largest float, near 3.4e38. Type names are matched by case, so "Int" is unknown.
  const std::vector<std::string> bad[] = {
      {"set", "Gold", "int", "12x"},        {"set", "Gold", "int", ""},
      {"set", "Gold", "int", "2147483648"}, {"set", "Gold", "int", "-2147483649"},
      {"set", "Gold", "int", "1.5"},        {"set", "Gold", "int", " 1"},
      {"set", "Gold", "int", "0x10"},       {"set", "Speed", "float", "nan"},
      {"set", "Speed", "float", "inf"},     {"set", "Speed", "float", "-inf"},
      {"set", "Speed", "float", "1e39"},    {"set", "Speed", "float", "abc"},
      {"set", "Speed", "float", "1.5x"},    {"set", "Speed", "float", ""},
      {"set", "Gold", "bool", "1"},         {"set", "Gold", "Int", "1"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args[3] + " as " + args[2]);
    Run r = run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(r.out.empty());
  }
  // Both keys held a value before the refused runs, so this shows that nothing was overwritten,
  // removed or added.
  EXPECT_EQ(run({"list"}).out, "Gold\tint\t5\nSpeed\tfloat\t1.5\n");
}

TEST_F(SettingsCommand, WrongUsagePrintsUsage) {
  // Too few and too many arguments are both wrong, also for list and reset, which take none. A
  // reset with a stray word must not go ahead.
  const std::vector<std::string> wrong[] = {
      {},
      {"frob"},
      {"get"},
      {"get", "a", "b"},
      {"set", "a", "int"},
      {"set", "a", "int", "1", "2"},
      {"list", "x"},
      {"delete"},
      {"reset", "now"},
  };
  for (const auto& args : wrong) {
    SCOPED_TRACE(args.empty() ? "(nothing)" : args[0] + " with " + std::to_string(args.size() - 1));
    Run r = run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage: nightward settings"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST_F(SettingsCommand, TheGameReadsWhatTheCommandWrote) {
  ASSERT_EQ(run({"set", "Level", "int", "3"}).code, 0);
  ASSERT_EQ(run({"set", "timerFromLastShow", "float", "12.5"}).code, 0);
  // Opens the same file by the name the command uses, through the class and not the command.
  auto store = SettingsStore::open((dir_ / "settings.db").string()).store;
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->getInt("Level"), 3);
  EXPECT_EQ(store->getFloat("timerFromLastShow"), 12.5f);
  // The store stays open while the command runs, so the command must see a write made by another
  // open connection.
  ASSERT_TRUE(store->setInt("Gold", 42));
  Run r = run({"get", "Gold"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "42\n");
}

TEST_F(SettingsCommand, AStoreThatCannotBeOpenedFailsWithOneLine) {
  // A directory under the file's name makes opening fail whatever rights the user has, which
  // permission bits would not do for root.
  fs::create_directory(dir_ / "settings.db");
  LogCapture log;
  Run r = run({"list"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("settings.db"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(log.lines.empty()) << "the reason is not printed a second time through the log";
}

TEST_F(SettingsCommand, AnEmptyKeyIsRefused) {
  // An empty key gives code 2, not the 1 of an absent key, so get and delete must check it before
  // they look anything up.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"set", "", "int", "1"}, std::vector<std::string>{"get", ""},
        std::vector<std::string>{"delete", ""}}) {
    Run r = run(args);
    EXPECT_EQ(r.code, 2) << args[0];
    EXPECT_EQ(r.err, "settings: the key must not be empty\n");
  }
  EXPECT_EQ(run({"list"}).out, "");
}

}  // namespace
}  // namespace nw
