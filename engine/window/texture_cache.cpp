/*
 * Makes GL textures from image files and in-memory pictures, and hands out the same id on later
 * requests. Ids from named() last until the destructor, while those from picture() go once
 * collect() finds their owner gone. Creating and deleting both need the GL context current.
 */
#include "engine/window/texture_cache.h"

#include <epoxy/gl.h>

#include "engine/content/content_root.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/platform/texture.h"
#include "engine/window/gl_program.h"

namespace nw {

TextureCache::~TextureCache() {
  for (auto& [name, id] : named_)
    if (id) glDeleteTextures(1, &id);
  for (Held& h : pictures_) glDeleteTextures(1, &h.id);
}

unsigned TextureCache::named(const std::string& folder, const std::string& name, bool tiled) {
  // `tiled` is not part of the key, so the first request for a name settles it.
  const std::string key = folder + "/" + name;
  if (auto it = named_.find(key); it != named_.end()) return it->second;
  Texture picture;
  std::string error;
  unsigned id = 0;
  std::string bytes;
  const std::string path = texturePath(folder, name);
  if (path.empty()) {
    Log::error("texture \"" + printableText(name) + "\": not a name inside the " + folder + " folder");
  } else if (!readRegularFile(path, kMaxImageBytes, bytes, error)) {
    Log::error("texture \"" + name + "\": " + error);
  } else if (!decodeImage(bytes.data(), bytes.size(), picture, &error)) {
    Log::error("texture \"" + name + "\": " + path + ": " + error);
  } else {
    id = gl::makeTexture(picture.width, picture.height, picture.pixels.data(), tiled);
  }
  // A failure is stored too, as 0, so a bad file is neither read nor logged again.
  named_[key] = id;
  return id;
}

unsigned TextureCache::picture(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->empty()) return 0;
  // A freed picture's address can be reused by a new one, so a match also needs a living owner.
  for (Held& h : pictures_)
    if (h.raw == texture.get() && !h.owner.expired()) return h.id;
  pictures_.push_back({texture, texture.get(),
                       gl::makeTexture(texture->width, texture->height, texture->pixels.data(), false)});
  return pictures_.back().id;
}

void TextureCache::collect() {
  std::erase_if(pictures_, [](Held& h) {
    if (!h.owner.expired()) return false;
    glDeleteTextures(1, &h.id);
    return true;
  });
}

}  // namespace nw
