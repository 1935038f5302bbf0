#pragma once
// A picture in memory: 8-bit RGBA pixels, as decoded from a PNG file or answered by a web request.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nw {

struct Texture {
  int width = 0;
  int height = 0;
  /// width * height * 4 bytes, row by row from the top row of the picture, each pixel R, G, B, A.
  std::vector<uint8_t> pixels;

  bool empty() const { return width <= 0 || height <= 0; }
  /// The four bytes of the pixel at column `x`, row `y` (0 = top); both must be in range.
  const uint8_t* pixel(int x, int y) const {
    return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

/// Decodes an image file held in memory (PNG; whatever else the decoder reads too) into RGBA8. False, with
/// the reason in `error` and `out` left as it was, when the bytes are not a picture.
bool decodeImage(const void* data, size_t size, Texture& out, std::string* error = nullptr);
/// Pictures wider or taller than this many pixels are refused.
constexpr int kMaxImageSide = 8192;
/// Picture files beyond this many bytes are not read.
constexpr size_t kMaxImageBytes = size_t{64} << 20;

/// Where the content picture `name` of `folder` ("textures", "sprites") is: `folder/name.png` (or `name`
/// itself when it has an extension), the generated content first. Empty when the name would leave the
/// content folders.
std::string texturePath(const std::string& folder, const std::string& name);

/// Writes `texture` as a PNG file. False (reason in `error`) when it is empty or the file cannot be written.
bool writePng(const Texture& texture, const std::string& path, std::string* error = nullptr);

}  // namespace nw
