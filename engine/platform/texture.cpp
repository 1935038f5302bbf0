/*
 * Turns encoded images in memory into four-channel pixels, maps texture names to content paths and
 * writes pixels back out as PNG. The stb implementations are compiled into this translation unit,
 * so their macros must not be defined in a second one. Failures are returned as false or an empty
 * path, with a reason where the caller passed an error string.
 */
#include "engine/platform/texture.h"

#include <climits>
#include <cstring>

#include "engine/content/content_root.h"
#include "engine/core/file_read.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace nw {

bool decodeImage(const void* data, size_t size, Texture& out, std::string* error) {
  // stb takes the length as an int, so the size must fit before the casts below.
  if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) {
    if (error) *error = size == 0 ? "no image data" : "image data too large";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // The header is read first, so that a small file claiming a huge picture is refused before memory for it
  // is asked for.
  if (stbi_info_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &channels) &&
      (w > kMaxImageSide || h > kMaxImageSide)) {
    if (error)
      *error = "a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
               std::to_string(kMaxImageSide) + " on a side";
    return false;
  }
  // The last argument forces four channels whatever the file holds; channels still receives the
  // file's own count.
  stbi_uc* decoded =
      stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &channels, 4);
  if (decoded == nullptr) {
    if (error) *error = std::string("not a readable image: ") + stbi_failure_reason();
    return false;
  }
  Texture t;
  t.width = w;
  t.height = h;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  t.pixels.assign(decoded, decoded + bytes);
  stbi_image_free(decoded);
  // Assigned only after a full decode, so a failure leaves the caller's texture untouched.
  out = std::move(t);
  return true;
}

std::string texturePath(const std::string& folder, const std::string& name) {
  if (!staysInsideFolder(name)) return {};
  // A name with a dot is used as a path of its own and folder is ignored; otherwise folder "ui"
  // and name "a" give "ui/a.png".
  return ContentRoot::locate(name.find('.') != std::string::npos ? name : folder + "/" + name + ".png");
}

bool writePng(const Texture& texture, const std::string& path, std::string* error) {
  if (texture.empty() ||
      texture.pixels.size() != static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4) {
    if (error) *error = "the texture holds no complete picture";
    return false;
  }
  // Rows are tightly packed, so the stride is width * 4 bytes.
  if (stbi_write_png(path.c_str(), texture.width, texture.height, 4, texture.pixels.data(),
                     texture.width * 4) == 0) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace nw
