#pragma once
// Reading a TrueType font file (.ttf, or the first face of a .ttc collection) as untrusted input. The glyph
// rasteriser trusts the offsets inside the file, so before it sees the bytes the header and every table
// record are checked to lie within them, and then every inner table the rasteriser reads
// (font_table_check.h): a zero-length, truncated, foreign or damaged file is refused with one line. The one
// copy of the rasteriser lives behind FontFace; the measures and the window's glyph atlas share it, and call
// it only through FontFace, which keeps glyph numbers and codepoints within what the checks covered.

#include <cstdint>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace nw {

/// A font file read, checked and set up for the rasteriser: its bytes, the rasteriser's view of the first
/// face (pointing into the bytes, so a face moves but is never copied) and that face's vertical metrics.
struct FontFace {
  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  FontFace(FontFace&&) = default;
  FontFace& operator=(FontFace&&) = default;

  bool loaded() const { return !data.empty(); }
  /// The rasteriser's face; only when loaded.
  const stbtt_fontinfo* info() const;
  /// Pixels per font unit at `pixelSize` (em size); only when loaded.
  float scale(int pixelSize) const;
  /// Distance between baselines at `pixelSize`, pixels; only when loaded.
  float lineHeight(int pixelSize) const;
  /// The glyph drawn for `codepoint`: 0 (the missing-glyph box) for one the font does not map.
  int glyphIndex(uint32_t codepoint) const;
  /// Advance width of a glyph, font units.
  int advance(int glyph) const;
  /// Kerning between two glyphs, font units.
  int kerning(int first, int second) const;

  /// A glyph's coverage, one byte a pixel, rows from the top; x0, y0 is its top-left corner in pixels from
  /// the pen position (y down).
  struct Bitmap {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<unsigned char> pixels;
  };
  /// Rasterises `glyph` at `scale` pixels per font unit into a box that holds its whole outline. False (and
  /// nothing drawn) for a blank glyph or one whose box is `maxSide` pixels or more on a side.
  bool rasterise(int glyph, float scale, int maxSide, Bitmap& out) const;

  std::vector<unsigned char> data;
  std::vector<unsigned char> infoStorage;  // stbtt_fontinfo, kept opaque here
  /// Font units, y up (descent is negative).
  int ascent = 0, descent = 0, lineGap = 0;
  int numGlyphs = 0;
};

/// Reads `path` and sets up its first face; false with `error` ("<path>: ...") and `face` left as it was.
bool loadFontFace(const std::string& path, FontFace& face, std::string& error);
/// The same for a font already in memory; false with `why` (no path in it).
bool loadFontBytes(std::vector<unsigned char> bytes, FontFace& face, std::string& why);

/// The check of the header and table directory on bytes already in memory.
bool checkFontBytes(const std::vector<unsigned char>& bytes, int& faceOffset, std::string& why);

}  // namespace nw
