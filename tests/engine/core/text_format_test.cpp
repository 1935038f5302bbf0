/*
 * Checks how numbers, upper-cased text and outside text are turned into strings, comparing exact
 * bytes so that a change in padding, case mapping or escaping shows up at once.
 */
#include <gtest/gtest.h>

#include "engine/core/text_format.h"

namespace nw {
namespace {

TEST(TextFormat, NumbersAsTheGameWritesThem) {
  EXPECT_EQ(formatFloat(3.5f), "3.5");
  EXPECT_EQ(formatFloat(180.0f), "180");
  EXPECT_EQ(formatFloat(0.1f), "0.1");
  EXPECT_EQ(formatPadded(7, 2), "07");
  EXPECT_EQ(formatPadded(59, 2), "59");
  EXPECT_EQ(formatPadded(123, 2), "123");
  // The sign does not count towards the width of 2, so -5 still gets its zero.
  EXPECT_EQ(formatPadded(-5, 2), "-05");
}

TEST(TextFormat, UpperCaseKeepsLineBreaksAndTagsAndCoversCyrillic) {
  EXPECT_EQ(toUpper("you were caught\nby the nurse"), "YOU WERE CAUGHT\nBY THE NURSE");
  EXPECT_EQ(toUpper("тебя нашли: ёж"), "ТЕБЯ НАШЛИ: ЁЖ");
  EXPECT_EQ(toUpper("<b>déjà</b> 游戏"), "<B>DÉJÀ</B> 游戏");
  // A byte that is not valid UTF-8 passes through unchanged.
  EXPECT_EQ(toUpper("bad \xff byte"), "BAD \xff BYTE");
}

TEST(TextFormat, TextFromOutsideIsQuotedOnOneLine) {
  const struct {
    std::string raw;
    std::string shown;
  } kCases[] = {
      {"plain words", "plain words"},
      {"дверь 门", "дверь 门"},
      {"\xef\xbb\xbftap 1 2", "\\xef\\xbb\\xbftap 1 2"},  // a byte-order mark is shown, not hidden
      {"a\x1b[2Jb\r\n", "a\\x1b[2Jb\\x0d\\x0a"},          // terminal controls are not sent
      {std::string("\0\xff\xc3", 3), "\\x00\\xff\\xc3"},  // not UTF-8
      {std::string(200, 'x'), std::string(80, 'x') + "..."},
  };
  // Escapes are written byte by byte; 200 characters are cut to 80 plus three dots.
  for (const auto& c : kCases) EXPECT_EQ(printableText(c.raw), c.shown);
}

}  // namespace
}  // namespace nw
