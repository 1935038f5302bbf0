/*
 * Binds each door and key component class to the type name scene files use for it, so a changed
 * string no longer matches scenes holding the old one.
 */
#include "src/game/world/register_doors.h"

#include "engine/scene/component_types.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::game {

void registerDoorAndKeyComponents() {
  registerComponentType<DoorScript>("DoorScript");
  registerComponentType<DoorsManager>("DoorsManager");
  registerComponentType<KeyScript>("KeyScript");
  registerComponentType<KeysManager>("KeysManager");
}

}  // namespace nw::game
