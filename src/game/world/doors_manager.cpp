/*
 * Looks up the manager and fills the per-floor door lists on waking; DoorScript reads its clips
 * from here whenever a door makes a sound.
 */
#include "src/game/world/doors_manager.h"

#include "engine/scene/scene_object.h"
#include "src/common/instance.h"
#include "src/common/registry.h"
#include "src/game/world/door_script.h"

namespace nw::game {

DoorsManager* DoorsManager::Instance() { return Singleton<DoorsManager>::get(); }

void DoorsManager::awake() {
  doors2 = componentsUnder<DoorScript>(floor2);
  doors1 = componentsUnder<DoorScript>(floor1);
  doors0 = componentsUnder<DoorScript>(floor0);
}

}  // namespace nw::game
