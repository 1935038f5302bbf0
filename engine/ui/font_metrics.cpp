/*
 * Answers glyph advances and line heights from the loaded face, or from fixed fractions of the
 * pixel size when there is none. Advances are cached in pixels by codepoint and size, so a
 * successful load() empties the cache; a failed one keeps both face and cache.
 */
#include "engine/ui/font_metrics.h"

#include <algorithm>

#include "engine/core/log.h"

namespace nw {

bool FontMetrics::load(const std::string& path, std::string& error) {
  if (!loadFontFace(path, face_, error)) return false;
  advances_.clear();
  return true;
}

float FontMetrics::advance(uint32_t codepoint, int pixelSize) {
  if (pixelSize <= 0) return 0;
  if (!loaded()) return static_cast<float>(pixelSize) * (isCjk(codepoint) ? 1.0f : 0.55f);
  // The codepoint sits above the 16 bits of the size: 0x41 at 24 pixels gives 0x410018.
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize & 0xffff);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  const float a = static_cast<float>(face_.advance(face_.glyphIndex(codepoint))) * face_.scale(pixelSize);
  return advances_[key] = a;
}

float FontMetrics::lineHeight(int pixelSize) const {
  if (!loaded()) return static_cast<float>(pixelSize) * 1.2f;
  return face_.lineHeight(pixelSize);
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
