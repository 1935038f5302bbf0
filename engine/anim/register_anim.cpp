/*
 * Makes Animator known to scene files and resolves a controller name to a JSON file in the content
 * folder.
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/animator.h"
#include "engine/core/file_read.h"
#include "engine/core/text_format.h"

namespace nw {

void registerAnimComponents(std::string contentDir) {
  registerComponentType<Animator>("Animator");
  Assets::registerLoader(AnimatorController::kAssetKind, [dir = std::move(contentDir)](
                                                             const std::string& name, std::string& error) {
    // Checked before the name becomes part of a path; a refused name yields a null asset with
    // `error` set.
    if (!staysInsideFolder(name)) {
      error = "animator name \"" + printableText(name) + "\" must name a file inside the animators folder";
      return std::shared_ptr<Asset>();
    }
    auto c = AnimatorController::load(dir + "/animators/" + name + ".json", error);
    if (c) c->name = name;
    return std::shared_ptr<Asset>(std::move(c));
  });
}

}  // namespace nw
