#include "engine/ui/font_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/font_metrics.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// A damaged font is refused with one line before the rasteriser follows its offsets; the measures fall back.
TEST(FontFile, EmptyTruncatedOrForeignFontsAreOneLine) {
  std::ifstream in(FontMetrics::kStandardFontPath, std::ios::binary);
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
    FontMetrics metrics;
    std::string error;
    EXPECT_FALSE(metrics.load(d + c.name, error)) << c.name;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_FALSE(metrics.loaded());
    EXPECT_GT(metrics.advance('A', 20), 0) << "the fixed proportions still measure text";
  }
  FontMetrics whole;
  std::string error;
  EXPECT_TRUE(whole.load(FontMetrics::kStandardFontPath, error)) << error;
}

}  // namespace
}  // namespace nw
