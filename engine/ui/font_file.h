#pragma once
// Reading a TrueType font file (.ttf, or the first face of a .ttc collection) as untrusted input. The glyph
// rasteriser trusts the offsets inside the file, so before it sees the bytes the header and every table
// record are checked to lie within them: a zero-length, truncated or foreign file is refused with one line.
// The one copy of the rasteriser lives behind FontFace; the measures and the window's glyph atlas share it.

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

  std::vector<unsigned char> data;
  std::vector<unsigned char> infoStorage;  // stbtt_fontinfo, kept opaque here
  /// Font units, y up (descent is negative).
  int ascent = 0, descent = 0, lineGap = 0;
};

/// Reads `path` and sets up its first face; false with `error` ("<path>: ...") and `face` left as it was.
bool loadFontFace(const std::string& path, FontFace& face, std::string& error);

/// Reads `path` into `bytes` and finds the first face's offset in it. False with `error` ("<path>: ...").
bool readFontFile(const std::string& path, std::vector<unsigned char>& bytes, int& faceOffset,
                  std::string& error);
/// The same check on bytes already in memory.
bool checkFontBytes(const std::vector<unsigned char>& bytes, int& faceOffset, std::string& why);

}  // namespace nw
