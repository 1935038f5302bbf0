#include "engine/ui/font_metrics.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/font_file.h"

// The window's font module carries the shared implementation; this one is private to the file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace nw {
namespace {

stbtt_fontinfo& infoOf(std::vector<unsigned char>& storage) {
  return *reinterpret_cast<stbtt_fontinfo*>(storage.data());
}
const stbtt_fontinfo& infoOf(const std::vector<unsigned char>& storage) {
  return *reinterpret_cast<const stbtt_fontinfo*>(storage.data());
}

}  // namespace

bool FontMetrics::load(const std::string& path, std::string& error) {
  std::vector<unsigned char> bytes;
  int offset = 0;
  if (!readFontFile(path, bytes, offset, error)) return false;
  info_.assign(sizeof(stbtt_fontinfo), 0);
  if (!stbtt_InitFont(&infoOf(info_), bytes.data(), offset)) {
    error = path + ": not a TrueType font";
    info_.clear();
    return false;
  }
  data_ = std::move(bytes);
  stbtt_InitFont(&infoOf(info_), data_.data(), offset);
  stbtt_GetFontVMetrics(&infoOf(info_), &ascent_, &descent_, &lineGap_);
  advances_.clear();
  return true;
}

float FontMetrics::advance(uint32_t codepoint, int pixelSize) {
  if (pixelSize <= 0) return 0;
  if (!loaded()) return static_cast<float>(pixelSize) * (isCjk(codepoint) ? 1.0f : 0.55f);
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize & 0xffff);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  stbtt_fontinfo& info = infoOf(info_);
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
  const float a =
      static_cast<float>(advance) * stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  return advances_[key] = a;
}

float FontMetrics::lineHeight(int pixelSize) const {
  if (!loaded()) return static_cast<float>(pixelSize) * 1.2f;
  return static_cast<float>(ascent_ - descent_ + lineGap_) *
         stbtt_ScaleForMappingEmToPixels(&infoOf(info_), static_cast<float>(pixelSize));
}

FontMetrics& FontMetrics::standard() {
  static FontMetrics metrics = [] {
    FontMetrics m;
    if (std::string error; !m.load(kStandardFontPath, error))
      Log::error("text measures: " + error + "; fixed proportions are used");
    return m;
  }();
  return metrics;
}

}  // namespace nw
