/*
 * Walks the object tree under each root of the loaded scenes and reports pictures that have no
 * regular file at their path. One PictureCheck serves the whole walk, so its lookup cache and its
 * count span all the roots. Empty picture names are passed over.
 */
#include "app/runner/picture_check.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/text_format.h"
#include "engine/platform/texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"

namespace nw::runner {
namespace {

class PictureCheck {
 public:
  explicit PictureCheck(const std::function<void(const SceneObject&, const std::string&)>& report)
      : report_(report) {}

  void visit(const SceneObject& o) {
    for (const auto& c : o.components()) {
      if (const auto* r = dynamic_cast<const Renderer*>(c.get()); r && !r->material.texture.empty())
        check(o, std::string(c->typeName()) + ".material.texture", "textures", r->material.texture);
      if (const auto* i = dynamic_cast<const Image*>(c.get()); i && !i->sprite.empty())
        check(o, std::string(c->typeName()) + ".sprite", "sprites", i->sprite);
    }
    for (const auto& child : o.children()) visit(*child);
  }
  int missing() const { return missing_; }

 private:
  void check(const SceneObject& o, const std::string& field, const std::string& folder,
             const std::string& name) {
    const std::string path = texturePath(folder, name);
    // The file system is asked once per folder and name, but each use is still reported and
    // counted: three images sharing one missing sprite give one lookup and three reports.
    auto [it, fresh] = found_.try_emplace(folder + "/" + name, false);
    if (fresh) {
      std::error_code ec;
      // With the error code, a lookup that fails counts as a missing picture instead of throwing.
      it->second = !path.empty() && std::filesystem::is_regular_file(path, ec);
    }
    if (it->second) return;
    ++missing_;
    report_(o, field + ": no picture \"" + printableText(name) + "\"" +
                   (path.empty() ? " inside the " + folder + " folder" : " (" + path + ")"));
  }

  // Held by reference, so the callback must outlive the checker.
  const std::function<void(const SceneObject&, const std::string&)>& report_;
  std::map<std::string, bool> found_;
  int missing_ = 0;
};

}  // namespace

int reportMissingPictures(const std::function<void(const SceneObject&, const std::string&)>& report) {
  PictureCheck check(report);
  for (SceneObject* root : World::get().allRoots()) check.visit(*root);
  return check.missing();
}

}  // namespace nw::runner
