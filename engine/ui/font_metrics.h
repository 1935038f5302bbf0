#pragma once
// Measures of a TrueType font without drawing it: glyph advances and line heights for laying out text where
// there is no window (headless runs, tests). The standard one reads the game's font; without that file it
// falls back to fixed proportions of the pixel size.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/ui/font_file.h"
#include "engine/ui/text_layout.h"

namespace nw {

class FontMetrics : public GlyphMetrics {
 public:
  /// The game's font file (a .ttc collection: its first face).
  static constexpr const char* kStandardFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  /// Reads the font; false with the reason when it is missing or not a font (the fallback measures apply).
  bool load(const std::string& path, std::string& error);
  bool loaded() const { return face_.loaded(); }

  float advance(uint32_t codepoint, int pixelSize) override;
  float lineHeight(int pixelSize) const override;

  /// The standard font, read on first use (a missing one logs one line).
  static FontMetrics& standard();

 private:
  FontFace face_;
  std::unordered_map<uint64_t, float> advances_;
};

}  // namespace nw
