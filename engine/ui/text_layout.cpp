/*
 * Turns a text into measured glyphs, breaks these into lines and adds up the line heights.
 * layoutGlyphs decodes and measures each run, breakLines groups the glyphs by index, and
 * linesHeight takes each line's largest size. These steps work in pixels; the two measure
 * functions take and return canvas units, multiplying by the scale on the way in and dividing on
 * the way out.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/font_metrics.h"
#include "engine/ui/text.h"

namespace nw {

std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
    // character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits, to which each following byte adds six: E2 82 AC gives
    // 0x2, then 0x82, then 0x20AC.
    uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((n >> 6) != 2) ok = false;
      cp = (cp << 6) | (n & 0x3f);
    }
    if (!ok) {
      out.push_back(0xfffd);
      // Steps over the lead byte alone, so a valid character right after it is still read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool isCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

std::vector<LaidGlyph> layoutGlyphs(const Text& text, float scale, GlyphMetrics& metrics) {
  std::vector<LaidGlyph> glyphs;
  for (const TextRun& run : text.runs()) {
    // Rounded, and at least one pixel however small the scale: size 14 at 1.5 gives 21.
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.style.size) * scale)));
    for (uint32_t cp : decodeUtf8(run.text)) {
      if (cp == '\r') continue;
      // A newline has no width but stays in the list, since breakLines splits on it. Bold adds px
      // / 18, at least 1: 2 pixels at 36.
      const float advance =
          cp == '\n' ? 0 : metrics.advance(cp, px) + (run.style.bold ? std::max(1.0f, px / 18.0f) : 0);
      glyphs.push_back({cp, px, run.style.color, run.style.bold, run.style.italic, advance});
    }
  }
  return glyphs;
}

// Fills lines greedily with pieces: a word, a single space or a single CJK character. Lines refer
// to glyphs by index, so they are valid only with the list they were made from.
std::vector<LaidLine> breakLines(const std::vector<LaidGlyph>& items, float width) {
  std::vector<LaidLine> lines;
  // close reads items.size() - 1, so an empty list must not reach it.
  if (items.empty()) return lines;
  LaidLine line{0, 0, 0, 0};
  auto close = [&](size_t end) {
    line.end = end;
    float w = 0;
    size_t last = line.begin;
    for (size_t i = line.begin; i < end; ++i) {
      w += items[i].advance;
      if (items[i].cp != ' ') last = i + 1;
    }
    for (size_t i = last; i < end; ++i) w -= items[i].advance;  // trailing spaces do not count
    line.width = w;
    // An empty line has seen no glyph, so it takes the size of the newline at its start, or of the
    // last glyph at the end of the text. "a\n" thus yields two lines, both with a height.
    if (line.px == 0) line.px = items[std::min(line.begin, items.size() - 1)].px;
    lines.push_back(line);
  };
  float x = 0;
  size_t i = 0;
  while (i < items.size()) {
    if (items[i].cp == '\n') {
      close(i);
      line = {i + 1, 0, 0, 0};
      x = 0;
      ++i;
      continue;
    }
    size_t j = i + 1;
    if (items[i].cp != ' ' && !isCjk(items[i].cp))
      while (j < items.size() && items[j].cp != ' ' && items[j].cp != '\n' && !isCjk(items[j].cp)) ++j;
    float w = 0;
    for (size_t k = i; k < j; ++k) w += items[k].advance;
    // A space never starts a new line, and x > 0 keeps an overlong word from leaving an empty line
    // before it. At width 100, a word of 60, a space of 5 and a word of 60 break before the second
    // word, as 65 + 60 exceeds 100.5; the first line's width is 60.
    if (items[i].cp != ' ' && x > 0 && x + w > width + 0.5f) {
      close(i);
      line = {i, 0, 0, 0};
      x = 0;
    }
    if (x == 0 && items[i].cp == ' ' && line.begin == i && !lines.empty()) {
      line.begin = j;  // a wrapped line does not start with the space it wrapped at
    } else {
      x += w;
      for (size_t k = i; k < j; ++k) line.px = std::max(line.px, items[k].px);
    }
    i = j;
  }
  // The last line has no newline or wrap to close it.
  close(items.size());
  return lines;
}

float linesHeight(const std::vector<LaidLine>& lines, const GlyphMetrics& metrics) {
  float total = 0;
  for (const LaidLine& l : lines) total += metrics.lineHeight(l.px);
  return total;
}

float measureTextHeight(const Text& text, float width, float scale) {
  // The scale is a divisor below, so zero must return here.
  if (scale <= 0) return 0;
  FontMetrics& metrics = FontMetrics::standard();
  const std::vector<LaidLine> lines = breakLines(layoutGlyphs(text, scale, metrics), width * scale);
  return linesHeight(lines, metrics) / scale;
}

float measureTextWidth(const Text& text, float scale) {
  if (scale <= 0) return 0;
  FontMetrics& metrics = FontMetrics::standard();
  const std::vector<LaidGlyph> glyphs = layoutGlyphs(text, scale, metrics);
  // Broken only at line ends: a width no line reaches.
  float widest = 0;
  for (const LaidLine& line : breakLines(glyphs, std::numeric_limits<float>::max()))
    widest = std::max(widest, line.width);
  return widest / scale;
}

}  // namespace nw
