/*
 * Deactivates each listed object once, at awake, skipping references that resolve to null.
 */
#include "src/menu/cheat_activator.h"

#include "engine/scene/scene_object.h"

namespace nw::game {

void CheatActivator::awake() {
  for (const auto& c : cheats)
    if (SceneObject* o = c.get()) o->setActive(false);
}

}  // namespace nw::game
