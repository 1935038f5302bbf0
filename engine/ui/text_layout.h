#pragma once
// How a text widget's runs fall into lines: the same breaking for drawing (with the window's font) and for
// measuring (with FontMetrics, no window needed), so a text is as tall headless as it is on the screen.
// Lines break at spaces, before and after CJK characters and at '\n'; a word longer than the line stays
// whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace nw {

class Text;

/// Glyph measures at a pixel size (em size), in pixels.
class GlyphMetrics {
 public:
  virtual ~GlyphMetrics() = default;
  virtual float advance(uint32_t codepoint, int pixelSize) = 0;
  virtual float lineHeight(int pixelSize) const = 0;
};

/// One character of a text, styled and measured.
struct LaidGlyph {
  uint32_t cp;
  int px;
  Color color;
  bool bold, italic;
  /// Pen advance, pixels (a bold glyph is a little wider).
  float advance;
};

/// Glyphs [begin, end) of one line; `width` without trailing spaces; `px` the largest size on it.
struct LaidLine {
  size_t begin, end;
  float width;
  int px;
};

/// The glyphs of `text` drawn at `scale` pixels per canvas unit.
std::vector<LaidGlyph> layoutGlyphs(const Text& text, float scale, GlyphMetrics& metrics);
/// Lines of at most `width` pixels (but never an empty one for a long word).
std::vector<LaidLine> breakLines(const std::vector<LaidGlyph>& glyphs, float width);
/// Pixels the lines take from top to bottom.
float linesHeight(const std::vector<LaidLine>& lines, const GlyphMetrics& metrics);

/// The height, in canvas units, that `text` takes wrapped to `width` canvas units at `scale` pixels per
/// canvas unit, measured with the standard font (FontMetrics::standard()).
float measureTextHeight(const Text& text, float width, float scale);
/// The width, in canvas units, of the widest line of `text` unwrapped (only its '\n' break it), measured
/// the same way.
float measureTextWidth(const Text& text, float scale);

bool isCjk(uint32_t codepoint);
/// UTF-8 to code points; malformed bytes read as U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace nw
