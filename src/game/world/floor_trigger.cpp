/*
 * Passes the three floor flags set in the scene on to the FloorsManager, if present.
 */
#include "src/game/world/floor_trigger.h"

#include "src/game/world/floors_manager.h"

namespace nw::game {

void FloorTrigger::Trigger() {
  if (FloorsManager* m = FloorsManager::Instance()) m->NeedFloor(floor0, floor1, floor2);
}

}  // namespace nw::game
