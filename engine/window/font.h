#pragma once
// Text drawing: a TrueType font (the first face of a .ttf or .ttc file) rasterised with stb_truetype into
// one glyph atlas texture on demand, at every pixel size asked for.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/ui/font_file.h"
#include "engine/ui/text_layout.h"

namespace nw {

struct GlyphQuad {
  /// Offsets from the pen on the baseline, pixels, y up.
  float x0, y0, x1, y1;
  /// Atlas coordinates, 0..1.
  float u0, v0, u1, v1;
  float advance;
  bool visible;
};

class Font : public GlyphMetrics {
 public:
  ~Font() override;
  /// Reads the font file; false with the reason when it is missing or not a font.
  bool load(const std::string& path, std::string& error);
  bool loaded() const { return face_.loaded(); }
  /// The glyph of `codepoint` at `pixelSize` (em size), rasterised into the atlas on first use.
  const GlyphQuad& glyph(uint32_t codepoint, int pixelSize);
  /// Distance from the baseline up to the top of the tallest letters, and the distance between lines, at
  /// `pixelSize`.
  float ascent(int pixelSize) const;
  float lineHeight(int pixelSize) const override;
  float advance(uint32_t codepoint, int pixelSize) override { return glyph(codepoint, pixelSize).advance; }
  float kerning(uint32_t a, uint32_t b, int pixelSize) const;
  /// The atlas texture (white, the glyph coverage in alpha); 0 before load.
  unsigned texture() const { return texture_; }

 private:
  void clearAtlas();
  FontFace face_;
  unsigned texture_ = 0;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  std::unordered_map<uint64_t, GlyphQuad> glyphs_;
};

}  // namespace nw
