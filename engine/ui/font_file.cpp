/*
 * Loads a font in stages: the file is read under a size cap, its header and table directory are
 * checked, then its inner tables, and only after that does stb_truetype see the bytes.
 * loadFontFace reads the path and hands over to loadFontBytes, which builds a separate FontFace
 * and moves it into the caller's on success. The measuring and drawing methods then hold glyph
 * numbers below numGlyphs before they call the rasteriser.
 */
#include "engine/ui/font_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/file_read.h"
#include "engine/ui/font_table_check.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace nw {
namespace {

// The game's font is about 5 MB.
constexpr size_t kMaxFontBytes = size_t{64} << 20;
constexpr uint32_t kMaxTables = 256;
constexpr uint32_t kLastCodepoint = 0x10FFFF;

// Big-endian, with no bounds check of its own: the caller must know that four bytes exist at `at`.
uint32_t u32(const std::vector<unsigned char>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
         (static_cast<uint32_t>(b[at + 2]) << 8) | static_cast<uint32_t>(b[at + 3]);
}
uint32_t u16(const std::vector<unsigned char>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 8) | static_cast<uint32_t>(b[at + 1]);
}

}  // namespace

bool checkFontBytes(const std::vector<unsigned char>& bytes, int& faceOffset, std::string& why) {
  const size_t size = bytes.size();
  if (size < 12) {
    why = size == 0 ? "the file is empty" : "too short for a font";
    return false;
  }
  size_t face = 0;
  if (u32(bytes, 0) == 0x74746366) {  // "ttcf": a collection; its first face is read
    if (size < 16 || u32(bytes, 8) == 0) {
      why = size < 16 ? "too short for a font" : "a font collection without faces";
      return false;
    }
    face = u32(bytes, 12);
    // The size is at least 16 here, so the subtraction cannot wrap; what remains leaves room for
    // the 12-byte face header read next.
    if (face > size - 12) {
      why = "the first face lies past the end of the file";
      return false;
    }
  }
  const uint32_t version = u32(bytes, face);
  if (version != 0x00010000 && version != 0x74727565 /* "true" */ && version != 0x4F54544F /* "OTTO" */) {
    why = "not a TrueType font";
    return false;
  }
  const uint32_t tables = u16(bytes, face + 4);
  // Ten tables at face 0 need 12 + 16 * 10 = 172 bytes. This must pass before the loop below reads
  // any record.
  if (tables == 0 || tables > kMaxTables || face + 12 + size_t{16} * tables > size) {
    why = "the table directory is cut short";
    return false;
  }
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t record = face + 12 + size_t{16} * i;
    // Widened to 64 bits so the sum cannot wrap: offset 0xFFFFFFF0 plus length 0x20 would come to
    // 0x10 in 32 bits and pass. Offsets count from the start of the file, even for a face inside a
    // collection.
    const uint64_t offset = u32(bytes, record + 8), length = u32(bytes, record + 12);
    if (offset + length > size) {
      why = "the file is cut short (table " + std::to_string(i) + " lies past its end)";
      return false;
    }
  }
  faceOffset = static_cast<int>(face);
  return true;
}

const stbtt_fontinfo* FontFace::info() const {
  return reinterpret_cast<const stbtt_fontinfo*>(infoStorage.data());
}

float FontFace::scale(int pixelSize) const {
  // Divides by the face's units per em, which the table check holds to 16..16384: at 2048 units,
  // 32 pixels give 1/64 pixel per unit.
  return stbtt_ScaleForMappingEmToPixels(info(), static_cast<float>(pixelSize));
}

float FontFace::lineHeight(int pixelSize) const {
  // Descent is negative, so subtracting it adds: ascent 900, descent -200 and gap 100 make 1200
  // units.
  return static_cast<float>(ascent - descent + lineGap) * scale(pixelSize);
}

int FontFace::glyphIndex(uint32_t codepoint) const {
  // The character map may name any number (a group's start plus the offset in it): what lies past the
  // glyphs the checks covered is the missing glyph.
  if (codepoint > kLastCodepoint) return 0;
  const int glyph = stbtt_FindGlyphIndex(info(), static_cast<int>(codepoint));
  return glyph >= 0 && glyph < numGlyphs ? glyph : 0;
}

int FontFace::advance(int glyph) const {
  if (glyph < 0 || glyph >= numGlyphs) return 0;
  int width = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info(), glyph, &width, &bearing);
  return width;
}

int FontFace::kerning(int first, int second) const {
  if (first < 0 || first >= numGlyphs || second < 0 || second >= numGlyphs) return 0;
  return stbtt_GetGlyphKernAdvance(info(), first, second);
}

bool FontFace::rasterise(int glyph, float scale, int maxSide, Bitmap& out) const {
  out = Bitmap{};
  if (glyph < 0 || glyph >= numGlyphs) return false;
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(info(), glyph, &vertices);
  // Releases the rasteriser's vertex array on every return below, the early ones included.
  struct Free {
    const stbtt_fontinfo* info;
    stbtt_vertex* v;
    ~Free() { stbtt_FreeShape(info, v); }
  } freeVertices{info(), vertices};
  if (count <= 0) return false;
  // The box the glyph's header gives, grown to hold every point of its outline: a damaged header (or a
  // component placed far off) must not put edges outside the bitmap.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info(), glyph, scale, scale, &x0, &y0, &x1, &y1);
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    const bool curve = v.type == STBTT_vcurve;
    // A quadratic curve stays within the hull of its end points and control point, so taking in
    // the control point bounds the whole curve. For other vertices the end point is simply taken
    // twice.
    const float xs[2] = {static_cast<float>(v.x), static_cast<float>(curve ? v.cx : v.x)};
    const float ys[2] = {static_cast<float>(v.y), static_cast<float>(curve ? v.cy : v.y)};
    for (int k = 0; k < 2; ++k) {
      if (i == 0 && k == 0) {
        minX = maxX = xs[0];
        minY = maxY = ys[0];
      }
      minX = std::min(minX, xs[k]);
      maxX = std::max(maxX, xs[k]);
      minY = std::min(minY, ys[k]);
      maxY = std::max(maxY, ys[k]);
    }
  }
  x0 = std::min(x0, static_cast<int>(std::floor(minX * scale)));
  x1 = std::max(x1, static_cast<int>(std::ceil(maxX * scale)));
  // Font y points up and bitmap y down, so the top comes from -maxY: a maxY of 700 at scale 0.05
  // gives y0 = -35.
  y0 = std::min(y0, static_cast<int>(std::floor(-maxY * scale)));
  y1 = std::max(y1, static_cast<int>(std::ceil(-minY * scale)));
  const int w = x1 - x0, h = y1 - y0;
  // Also bounds the allocation below, since both sides are under maxSide.
  if (w <= 0 || h <= 0 || w >= maxSide || h >= maxSide) return false;
  out.x0 = x0;
  out.y0 = y0;
  out.width = w;
  out.height = h;
  out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // Borrows out.pixels, which therefore must not be resized until the rasteriser is done; the
  // third value is the row stride.
  stbtt__bitmap target{w, h, w, out.pixels.data()};
  // Curves are flattened to within 0.35 pixel. Passing x0, y0 puts the box's corner at pixel (0,
  // 0), and the 1 flips y to match the box.
  stbtt_Rasterize(&target, 0.35f, vertices, count, scale, scale, 0, 0, x0, y0, 1, nullptr);
  return true;
}

bool loadFontBytes(std::vector<unsigned char> bytes, FontFace& face, std::string& why) {
  int offset = 0;
  FontTables tables;
  // The order matters: the second check walks the table directory at `offset`, which the first has
  // found and bounded.
  if (!checkFontBytes(bytes, offset, why) || !checkFontTables(bytes, offset, tables, why)) return false;
  FontFace read;
  // The bytes move in before stbtt_InitFont, because the rasteriser keeps a pointer to them.
  read.data = std::move(bytes);
  read.infoStorage.assign(sizeof(stbtt_fontinfo), 0);
  auto* info = reinterpret_cast<stbtt_fontinfo*>(read.infoStorage.data());
  if (!stbtt_InitFont(info, read.data.data(), offset)) {
    why = "not a TrueType font";
    return false;
  }
  read.numGlyphs = tables.numGlyphs;
  stbtt_GetFontVMetrics(info, &read.ascent, &read.descent, &read.lineGap);
  // Moving the face keeps the bytes where they are, so the rasteriser's pointers into them stay good.
  face = std::move(read);
  return true;
}

bool loadFontFace(const std::string& path, FontFace& face, std::string& error) {
  std::string raw;
  if (!readRegularFile(path, kMaxFontBytes, raw, error)) return false;
  std::string why;
  if (!loadFontBytes(std::vector<unsigned char>(raw.begin(), raw.end()), face, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace nw
