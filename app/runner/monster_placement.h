#pragma once
// Monsters for the autoplay runs besides the building's own roster: the shipped monster template, one per
// floor in play, standing at the floor's key spot farthest from where the player wakes that no locked door
// shuts in (a monster there could never leave its room), its brain switched on at once (as a greeting would
// switch it on).

#include <vector>

#include "engine/scene/object.h"

namespace nw::game {
class DoorScript;
class KeyScript;
}  // namespace nw::game

namespace nw::runner {

/// Whether one of `floorDoors` (the spot's own floor's) that is locked, for now or for good, lies on the
/// way from the operating room to `spot`. The locked doors of the floors above do not shut a monster in.
bool shutInByLock(const game::KeyScript& spot, const std::vector<Ref<game::DoorScript>>& floorDoors);

/// Places them in the loaded building at its level; the number placed (0 outside the building).
int placeMonsters();

}  // namespace nw::runner
