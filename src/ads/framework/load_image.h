#pragma once
// Pictures that ship beside the game in the packaged data folder, so a publisher can change them without a
// rebuild: the menu's background and the bridge's two loading screens. Each file is read at most once per
// run; later components take the picture from the cache. A component also refreshes the bridge's loading
// screens when it starts.

#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/platform/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace nw {
class Image;
class RawImage;
}  // namespace nw

namespace nw::game {

/// The packaged pictures; a member's name is the picture's name and its file name without ".png".
enum class ImageType { MainBG = 0, Loading1 = 1, Loading2 = 2 };
std::span<const char* const> enumNames(ImageType);

class LoadImage : public Behaviour {
 public:
  NW_COMPONENT(LoadImage)
  ImageType imageType = ImageType::MainBG;

  template <class V>
  void reflect(V& v) {
    v("imageType", imageType);
  }

  void awake() override;
  void start() override;

  /// Loaded pictures by name, for the whole run.
  static std::map<std::string, std::shared_ptr<Texture>>& textureCache();
  /// The address the picture `name` is read from: the packaged data folder's name + ".png", with "file://"
  /// in front everywhere but on Android.
  static std::string pictureAddress(const std::string& name);

 private:
  /// An image or raw-image widget to put a picture into.
  struct Target {
    Ref<Image> image;
    Ref<RawImage> raw;
    bool empty() const;
  };
  static Target targetOn(SceneObject& o);
  static void apply(const Target& target, const std::string& name, std::shared_ptr<Texture> texture);
  Routine load(Target target, std::string name);
};

}  // namespace nw::game
