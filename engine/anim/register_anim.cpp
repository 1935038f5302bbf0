#include "engine/anim/register_anim.h"

#include "engine/anim/animator.h"

namespace nw {

void registerAnimComponents(std::string contentDir) {
  registerComponentType<Animator>("Animator");
  Assets::registerLoader(AnimatorController::kAssetKind,
                         [dir = std::move(contentDir)](const std::string& name, std::string& error) {
                           auto c = AnimatorController::load(dir + "/animators/" + name + ".json", error);
                           if (c) c->name = name;
                           return std::shared_ptr<Asset>(std::move(c));
                         });
}

}  // namespace nw
