/*
 * Serves glyphs from one square coverage texture that fills as text is measured or drawn. load
 * reads the face, then creates the texture; glyph looks up a codepoint and size, and on a miss
 * rasterises it, uploads it at the pen and remembers its quad. Glyphs are packed in rows from left
 * to right, and when the rows run out the whole cache starts over. As advance goes through glyph,
 * even measuring can upload to the texture and so needs the GL context.
 */
#include "engine/window/font.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace nw {
namespace {

constexpr int kAtlas = 2048;

}  // namespace

Font::~Font() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool Font::load(const std::string& path, std::string& error) {
  if (!loadFontFace(path, face_, error)) return false;

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<unsigned char> empty(static_cast<size_t>(kAtlas) * kAtlas, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling gives (1, 1, 1, coverage), so a shader can tint text by multiplying.
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  return true;
}

float Font::ascent(int pixelSize) const {
  if (!loaded()) return 0;
  return static_cast<float>(face_.ascent) * face_.scale(pixelSize);
}

float Font::lineHeight(int pixelSize) const {
  if (!loaded()) return static_cast<float>(pixelSize);
  return face_.lineHeight(pixelSize);
}

float Font::kerning(uint32_t a, uint32_t b, int pixelSize) const {
  if (!loaded()) return 0;
  return static_cast<float>(face_.kerning(face_.glyphIndex(a), face_.glyphIndex(b))) * face_.scale(pixelSize);
}

void Font::clearAtlas() {
  glyphs_.clear();
  penX_ = penY_ = 1;
  rowHeight_ = 0;
}

// The returned reference survives later insertions, as unordered_map keeps its elements in place,
// but not a call that clears the atlas.
const GlyphQuad& Font::glyph(uint32_t codepoint, int pixelSize) {
  static const GlyphQuad kNone{0, 0, 0, 0, 0, 0, 0, 0, 0, false};
  if (!loaded() || pixelSize <= 0) return kNone;
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize & 0xffff);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const float scale = face_.scale(pixelSize);
  const int index = face_.glyphIndex(codepoint);
  GlyphQuad g{};
  g.advance = static_cast<float>(face_.advance(index)) * scale;
  FontFace::Bitmap bitmap;
  // Without a bitmap the quad is remembered with visible false and only its advance, so it still
  // moves the text on.
  if (!face_.rasterise(index, scale, kAtlas / 4, bitmap)) return glyphs_[key] = g;
  const int w = bitmap.width, h = bitmap.height;
  const int x0 = bitmap.x0, y0 = bitmap.y0, x1 = x0 + w, y1 = y0 + h;

  // One texel stays free between glyphs, so linear filtering does not blend in a neighbour. A
  // glyph 30 wide at 2020 gives 2051, past 2047, and opens a new row.
  if (penX_ + w + 1 >= kAtlas) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 >= kAtlas) {
    // The atlas is full: start it afresh (text drawn later this frame rasterises again).
    clearAtlas();
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RED, GL_UNSIGNED_BYTE, bitmap.pixels.data());
  const float inv = 1.0f / kAtlas;
  g.x0 = static_cast<float>(x0);
  g.x1 = static_cast<float>(x1);
  // A bitmap from y = -20 to 5 becomes a quad from -5 to 20.
  g.y0 = static_cast<float>(-y1);  // the bitmap's y runs down
  g.y1 = static_cast<float>(-y0);
  g.u0 = static_cast<float>(penX_) * inv;
  g.u1 = static_cast<float>(penX_ + w) * inv;
  g.v0 = static_cast<float>(penY_ + h) * inv;  // bottom edge of the glyph
  g.v1 = static_cast<float>(penY_) * inv;
  g.visible = true;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  return glyphs_[key] = g;
}

}  // namespace nw
