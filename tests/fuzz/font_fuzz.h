#pragma once
// The font reader: a font's bytes loaded as the window and the text measures load them, and what loads is
// used as the game uses it (each glyph of a line of the game's texts measured, kerned against the one
// before and drawn). A damaged font the checks let through may draw wrongly, never read outside its bytes.
//
// Mutants of the game's font: its inner tables are where the rasteriser follows offsets, so the edits go
// into them (and into the glyphs the sample line draws, which a blind edit of a 5 MB file would seldom meet)
// rather than anywhere in the file.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font_file.h"

namespace nw::fuzz {

/// Letters of the game's texts in its three languages, and codepoints no font maps.
inline const std::vector<uint32_t>& fontSample() {
  static const std::vector<uint32_t> sample = [] {
    std::vector<uint32_t> s;
    for (uint32_t c = 0x20; c < 0x7f; ++c) s.push_back(c);
    for (uint32_t c : {0x41Au, 0x43Bu, 0x44Eu, 0x447u, 0x4E0Du, 0x672Au, 0x627Eu, 0x5230u, 0x6587u, 0x672Cu,
                       0x3002u, 0xFF01u})
      s.push_back(c);
    for (uint32_t c : {0u, 0xFFFFu, 0x10FFFFu, 0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) s.push_back(c);
    return s;
  }();
  return sample;
}

inline size_t runFont(std::string_view bytes, std::string* error = nullptr) {
  FontFace face;
  std::string why;
  if (!loadFontBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()), face, why)) {
    if (error) *error = why;
    return why.size();
  }
  size_t used = static_cast<size_t>(face.ascent - face.descent + face.lineGap) & 0xff;
  FontFace::Bitmap bitmap;
  const float scale = face.scale(24);
  int previous = 0;
  for (uint32_t c : fontSample()) {
    const int glyph = face.glyphIndex(c);
    used += static_cast<size_t>(face.advance(glyph) + face.kerning(previous, glyph)) & 0xff;
    if (face.rasterise(glyph, scale, 512, bitmap))
      for (unsigned char p : bitmap.pixels) used += p;
    previous = glyph;
  }
  return used;
}

/// Edits of a TrueType font inside its tables: byte, bit and boundary-value edits of the character map,
/// the headers, metrics, glyph locations, kerning and the glyphs of the sample line. The font edited is the
/// given one thinned: the tables the rasteriser reads, with every glyph but those of the sample line (and
/// their components) left empty, so that each mutant is a small file with the original's tables.
class FontMutator {
 public:
  FontMutator(const std::string& font, uint32_t seed) : rng_(seed) {
    FontFace original;
    std::string why;
    if (!loadFontBytes(std::vector<unsigned char>(font.begin(), font.end()), original, why)) return;
    thin(font, original);
  }

  /// The thinned font (empty when the given one did not load).
  const std::string& font() const { return font_; }

  std::string mutant() {
    std::string s = font_;
    const int edits = 1 + static_cast<int>(rng_() % 4);
    for (int i = 0; i < edits; ++i) edit(s, rng_(), rng_(), rng_(), rng_());
    return s;
  }

  /// One edit chosen by four numbers (a kind of place, a place of that kind, a place in it, a value):
  /// libFuzzer's inputs are read as a list of them.
  void edit(std::string& s, uint32_t kind, uint32_t region, uint32_t place, uint32_t value) const {
    const std::vector<Region>& regions = regions_[kind % kKinds];
    if (regions.empty()) return;
    const Region& r = regions[region % regions.size()];
    const size_t at = r.at + (r.length ? place % r.length : 0);
    if (at + 4 > s.size()) return;
    static const uint32_t kBoundaries[] = {0, 1, 2, 0x7f, 0x80, 0xff, 0x7fff, 0x8000, 0xffff, 0xfffe};
    switch (value % 5) {
      case 0:
        s[at] = static_cast<char>(value >> 8);
        break;
      case 1:
        s[at] = static_cast<char>(s[at] ^ (1 << ((value >> 8) % 8)));
        break;
      case 2: {
        const uint32_t v = kBoundaries[(value >> 8) % std::size(kBoundaries)];
        s[at] = static_cast<char>(v >> 8);
        s[at + 1] = static_cast<char>(v);
        break;
      }
      case 3: {
        const uint32_t v = u16(s, at) + ((value >> 8) % 64) - 32;
        s[at] = static_cast<char>(v >> 8);
        s[at + 1] = static_cast<char>(v);
        break;
      }
      case 4:
        for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>(value >> (8 + 8 * (k % 3)));
        break;
    }
  }

 private:
  struct Region {
    size_t at, length;
  };
  // Table records, whole tables, the sample's glyph locations, the sample's glyphs.
  static constexpr uint32_t kKinds = 4;

  static uint32_t u16(const std::string& s, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 8) |
           static_cast<unsigned char>(s[at + 1]);
  }
  static uint32_t u32(const std::string& s, size_t at) { return (u16(s, at) << 16) | u16(s, at + 2); }
  static void put32(std::string& s, uint32_t v) {
    for (int k = 3; k >= 0; --k) s.push_back(static_cast<char>(v >> (8 * k)));
  }

  void thin(const std::string& font, const FontFace& original) {
    const size_t face = font.compare(0, 4, "ttcf") == 0 ? u32(font, 12) : 0;
    std::vector<std::pair<std::string, std::string>> tables;  // tag, bytes
    for (uint32_t i = 0, n = u16(font, face + 4); i < n; ++i) {
      const size_t record = face + 12 + size_t{16} * i;
      const std::string tag = font.substr(record, 4);
      if (tag == "cmap" || tag == "head" || tag == "hhea" || tag == "hmtx" || tag == "maxp" ||
          tag == "loca" || tag == "glyf" || tag == "GPOS" || tag == "kern")
        tables.emplace_back(tag, font.substr(u32(font, record + 8), u32(font, record + 12)));
    }
    const auto table = [&](const char* tag) -> std::string& {
      for (auto& [t, bytes] : tables)
        if (t == tag) return bytes;
      static std::string none;
      return none;
    };
    std::string &head = table("head"), &loca = table("loca"), &glyf = table("glyf");
    const bool longLoca = u16(head, 50) == 1;
    const auto glyphAt = [&](size_t g) { return longLoca ? u32(loca, 4 * g) : 2 * size_t{u16(loca, 2 * g)}; };
    // The glyphs kept: the sample's and, through composites, their components.
    std::vector<bool> keep(static_cast<size_t>(original.numGlyphs), false);
    std::vector<size_t> todo = {0};
    for (uint32_t c : fontSample()) todo.push_back(static_cast<size_t>(original.glyphIndex(c)));
    while (!todo.empty()) {
      const size_t g = todo.back();
      todo.pop_back();
      if (g >= keep.size() || keep[g]) continue;
      keep[g] = true;
      const size_t begin = glyphAt(g), end = glyphAt(g + 1);
      if (end - begin < 10 || static_cast<int16_t>(u16(glyf, begin)) >= 0) continue;
      for (size_t at = begin + 10; at + 4 <= end;) {
        const uint32_t flags = u16(glyf, at);
        todo.push_back(u16(glyf, at + 2));
        at += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
        if (!(flags & 0x20)) break;
      }
    }
    std::string thinGlyf, thinLoca;
    std::vector<Region> kept;  // in the thinned glyf
    for (size_t g = 0; g < keep.size(); ++g) {
      put32(thinLoca, static_cast<uint32_t>(thinGlyf.size()));
      if (!keep[g]) continue;
      const size_t begin = glyphAt(g), end = glyphAt(g + 1);
      if (end > begin) kept.push_back({thinGlyf.size(), end - begin});
      thinGlyf += glyf.substr(begin, end - begin);
      thinGlyf.resize((thinGlyf.size() + 3) & ~size_t{3}, '\0');
      regions_[2].push_back({g * 4, 8});  // relative to loca for now
    }
    put32(thinLoca, static_cast<uint32_t>(thinGlyf.size()));
    glyf = thinGlyf;
    loca = thinLoca;
    head[50] = 0;
    head[51] = 1;  // long locations

    // A single face: the directory, then each table on a four-byte boundary.
    font_.clear();
    put32(font_, 0x00010000);
    font_.push_back(static_cast<char>(tables.size() >> 8));
    font_.push_back(static_cast<char>(tables.size()));
    font_.append(6, '\0');
    size_t at = 12 + 16 * tables.size();
    for (const auto& [tag, bytes] : tables) {
      regions_[0].push_back({font_.size(), 16});
      if (tag == "loca")
        for (Region& r : regions_[2]) r.at += at;
      if (tag == "glyf")
        for (const Region& r : kept) regions_[3].push_back({r.at + at, r.length});
      if (tag != "loca" && tag != "glyf") regions_[1].push_back({at, bytes.size()});
      font_ += tag;
      put32(font_, 0);
      put32(font_, static_cast<uint32_t>(at));
      put32(font_, static_cast<uint32_t>(bytes.size()));
      at += (bytes.size() + 3) & ~size_t{3};
    }
    for (const auto& [tag, bytes] : tables) {
      font_ += bytes;
      font_.resize((font_.size() + 3) & ~size_t{3}, '\0');
    }
  }

  std::string font_;
  std::vector<Region> regions_[kKinds];
  std::mt19937 rng_;
};

}  // namespace nw::fuzz
