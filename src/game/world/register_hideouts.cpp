/*
 * Pairs the hideout classes with their scene-file type names; these strings have to stay in step
 * with the scenes that use them.
 */
#include "src/game/world/register_hideouts.h"

#include "engine/scene/component_types.h"
#include "src/game/world/hideout_manager.h"
#include "src/game/world/hideout_point.h"
#include "src/game/world/hideout_script.h"

namespace nw::game {

void registerHideoutComponents() {
  registerComponentType<HideoutPoint>("HideoutPoint");
  registerComponentType<HideoutScript>("HideoutScript");
  registerComponentType<HideoutManager>("HideoutManager");
}

}  // namespace nw::game
