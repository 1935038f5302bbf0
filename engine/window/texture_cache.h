#pragma once
// GPU copies of pictures: content textures by name (the generated folder first, then the content folder)
// and pictures made in code (loaded or downloaded), kept while their owner keeps them.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nw {

struct Texture;

class TextureCache {
 public:
  ~TextureCache();
  /// The texture `folder/name.png` of the content (or `name` itself when it has an extension); 0 when it
  /// cannot be read (logged once per name).
  unsigned named(const std::string& folder, const std::string& name, bool tiled);
  /// The GPU copy of a picture made in code; 0 when it is empty.
  unsigned picture(const std::shared_ptr<Texture>& texture);
  /// Forgets copies of pictures nobody holds any more.
  void collect();

 private:
  std::map<std::string, unsigned> named_;
  struct Held {
    std::weak_ptr<Texture> owner;
    const Texture* raw;
    unsigned id;
  };
  std::vector<Held> pictures_;
};

}  // namespace nw
