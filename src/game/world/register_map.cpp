/*
 * Gives scene files the type names of the floor, map and ambience components. Each string equals
 * its class name but is a separate literal, so renaming a class leaves the name used by scenes
 * unchanged.
 */
#include "src/game/world/register_map.h"

#include "engine/scene/component_types.h"
#include "src/game/world/floor_trigger.h"
#include "src/game/world/floors_manager.h"
#include "src/game/world/lamp_light.h"
#include "src/game/world/map_manager.h"
#include "src/game/world/minimap_manager.h"
#include "src/game/world/minimap_script.h"
#include "src/game/world/random_sound.h"
#include "src/game/world/rotate_as_player_2d.h"
#include "src/game/world/slow_rotation.h"

namespace nw::game {

// A further component of this group needs both its include above and a line here before scene
// files can name it.
void registerMapAndAmbienceComponents() {
  registerComponentType<FloorTrigger>("FloorTrigger");
  registerComponentType<FloorsManager>("FloorsManager");
  registerComponentType<MinimapManager>("MinimapManager");
  registerComponentType<MinimapScript>("MinimapScript");
  registerComponentType<RotateAsPlayer2D>("RotateAsPlayer2D");
  registerComponentType<MapManager>("MapManager");
  registerComponentType<LampLight>("LampLight");
  registerComponentType<RandomSound>("RandomSound");
  registerComponentType<SlowRotation>("SlowRotation");
}

}  // namespace nw::game
