#include "engine/ui/font_file.h"

#include <cstdint>

#include "engine/core/file_read.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace nw {
namespace {

// The game's font is about 5 MB.
constexpr size_t kMaxFontBytes = size_t{64} << 20;
constexpr uint32_t kMaxTables = 256;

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
  if (tables == 0 || tables > kMaxTables || face + 12 + size_t{16} * tables > size) {
    why = "the table directory is cut short";
    return false;
  }
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t record = face + 12 + size_t{16} * i;
    const uint64_t offset = u32(bytes, record + 8), length = u32(bytes, record + 12);
    if (offset + length > size) {
      why = "the file is cut short (table " + std::to_string(i) + " lies past its end)";
      return false;
    }
  }
  faceOffset = static_cast<int>(face);
  return true;
}

bool readFontFile(const std::string& path, std::vector<unsigned char>& bytes, int& faceOffset,
                  std::string& error) {
  std::string raw;
  if (!readRegularFile(path, kMaxFontBytes, raw, error)) return false;
  std::vector<unsigned char> data(raw.begin(), raw.end());
  std::string why;
  if (!checkFontBytes(data, faceOffset, why)) {
    error = path + ": " + why;
    return false;
  }
  bytes = std::move(data);
  return true;
}

const stbtt_fontinfo* FontFace::info() const {
  return reinterpret_cast<const stbtt_fontinfo*>(infoStorage.data());
}

float FontFace::scale(int pixelSize) const {
  return stbtt_ScaleForMappingEmToPixels(info(), static_cast<float>(pixelSize));
}

float FontFace::lineHeight(int pixelSize) const {
  return static_cast<float>(ascent - descent + lineGap) * scale(pixelSize);
}

bool loadFontFace(const std::string& path, FontFace& face, std::string& error) {
  FontFace read;
  int offset = 0;
  if (!readFontFile(path, read.data, offset, error)) return false;
  read.infoStorage.assign(sizeof(stbtt_fontinfo), 0);
  auto* info = reinterpret_cast<stbtt_fontinfo*>(read.infoStorage.data());
  if (!stbtt_InitFont(info, read.data.data(), offset)) {
    error = path + ": not a TrueType font";
    return false;
  }
  stbtt_GetFontVMetrics(info, &read.ascent, &read.descent, &read.lineGap);
  // Moving the face keeps the bytes where they are, so the rasteriser's pointers into them stay good.
  face = std::move(read);
  return true;
}

}  // namespace nw
