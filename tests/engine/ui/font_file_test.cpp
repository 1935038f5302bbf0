/*
 * Damages copies of the installed standard font and checks that loading refuses each with a
 * precise message. The first test writes cut or foreign bytes to disk and loads them through
 * FontMetrics; the second changes one field inside a table and passes the bytes to loadFontBytes.
 * Both begin from the intact font, so the size check on it must pass first.
 */
#include "engine/ui/font_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/ui/font_metrics.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// A damaged font is refused with one line before the rasteriser follows its offsets; the measures fall back.
TEST(FontFile, EmptyTruncatedOrForeignFontsAreOneLine) {
  std::ifstream in(FontMetrics::kStandardFontPath, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(real.size(), 100000u) << "the game's font is installed";
  const fs::path dir = fs::path(NW_BINARY_DIR) / "font_file_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string d = dir.string() + "/";
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } kCases[] = {
      {"empty.ttc", "", d + "empty.ttc: the file is empty"},
      {"header.ttc", real.substr(0, 14), d + "header.ttc: too short for a font"},
      {"directory.ttc", real.substr(0, 40), d + "directory.ttc: the table directory is cut short"},
      {"half.ttc", real.substr(0, real.size() / 2), d + "half.ttc: the file is cut short (table "},
      {"text.ttf", "this is not a font at all", d + "text.ttf: not a TrueType font"},
  };
  for (const auto& c : kCases) {
    { std::ofstream(d + c.name, std::ios::binary) << c.bytes; }
    // The stream above is a temporary, so the file is flushed and closed before load opens it. A
    // new FontMetrics for each case keeps loaded() from reflecting an earlier one.
    FontMetrics metrics;
    std::string error;
    EXPECT_FALSE(metrics.load(d + c.name, error)) << c.name;
    // Only the beginning is compared, so the "half.ttc" entry can stop before the name of the
    // table that is cut.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_FALSE(metrics.loaded());
    EXPECT_GT(metrics.advance('A', 20), 0) << "the fixed proportions still measure text";
  }
  FontMetrics whole;
  std::string error;
  EXPECT_TRUE(whole.load(FontMetrics::kStandardFontPath, error)) << error;
}

/// Where the first table named `tag` of the font's first face lies.
size_t tableAt(const std::string& font, const char* tag) {
  // Font numbers are big-endian: bytes 1 and 2 give 258. The cast to unsigned char keeps bytes
  // above 0x7f from turning negative where char is signed.
  const auto u16 = [&](size_t at) {
    return size_t{static_cast<unsigned char>(font[at])} << 8 | static_cast<unsigned char>(font[at + 1]);
  };
  const auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
  // A collection holds the offset of its first face at byte 12; a single font has its table
  // directory at the very start.
  const size_t face = font.compare(0, 4, "ttcf") == 0 ? u32(12) : 0;
  for (size_t i = 0; i < u16(face + 4); ++i)
    if (font.compare(face + 12 + 16 * i, 4, tag) == 0) return u32(face + 12 + 16 * i + 8);
  // Zero can mean "not found" because the file's own header lies there. The caller asserts on it
  // before using an offset.
  return 0;
}

// The rasteriser follows the counts and offsets of the inner tables without looking: a font whose tables
// are whole but whose contents lead elsewhere is refused with the table named.
TEST(FontFile, DamagedInnerTablesAreRefusedByName) {
  std::ifstream in(FontMetrics::kStandardFontPath, std::ios::binary);
  const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(real.size(), 100000u) << "the game's font is installed";
  const size_t head = tableAt(real, "head"), maxp = tableAt(real, "maxp"), hhea = tableAt(real, "hhea");
  const size_t cmap = tableAt(real, "cmap");
  ASSERT_TRUE(head && maxp && hhea && cmap);
  const auto put16 = [](std::string& s, size_t at, unsigned v) {
    s[at] = static_cast<char>(v >> 8);
    s[at + 1] = static_cast<char>(v);
  };
  // Each case overwrites one 16-bit field and leaves the file's length and table directory alone,
  // so the refusal has to come from checking the table's contents.
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    std::string why;
  } kCases[] = {
      {"no units per em", [&](std::string& f) { put16(f, head + 18, 0); },
       "the head table is damaged (units per em 0)"},
      {"more glyphs than their locations", [&](std::string& f) { put16(f, maxp + 4, 0xffff); },
       "the hmtx table is damaged (shorter than its glyphs' metrics)"},
      {"more advance widths than glyphs", [&](std::string& f) { put16(f, hhea + 34, 0xffff); },
       "the hhea table is damaged (65535 advance widths for "},
      {"encoding records past the table", [&](std::string& f) { put16(f, cmap + 2, 0xffff); },
       "the cmap table is damaged (encoding records cut short)"},
  };
  for (const auto& c : kCases) {
    // A fresh copy for each case keeps the damage from adding up.
    std::string font = real;
    c.damage(font);
    FontFace face;
    std::string why;
    EXPECT_FALSE(loadFontBytes(std::vector<unsigned char>(font.begin(), font.end()), face, why)) << c.name;
    EXPECT_EQ(why.substr(0, c.why.size()), c.why) << c.name;
    EXPECT_FALSE(face.loaded());
  }
}

}  // namespace
}  // namespace nw
