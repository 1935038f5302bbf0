#pragma once
// The content check's part for doors, hideouts and the building's trigger volumes: what the player's and the
// monsters' trigger handling and the monsters' sight and route planning expect of them, checked by name on
// the loaded building.

#include "app/runner/check_failure.h"

namespace nw::game {
class DoorsManager;
class HideoutManager;
}  // namespace nw::game

namespace nw::runner {

/// Checks, on the woken building (nothing placed or locked yet), with its navigation mesh built:
/// - doors: the "Door" trigger volume and the DoorScript on the door object; a leaf and a doorway of the
///   mesh for every door of the registry; one "DoorIn" and one "DoorOut" trigger volume as its direct
///   children and nowhere else; "DoorIn" on the room side (no nearer the floor's corridor, the room the most
///   doors open on, than "DoorOut");
/// - sight: every trigger volume of the building (under the floor roots, or tagged as a trigger of the game)
///   on the layer ray casts pass;
/// - hideouts: the "Hideout" trigger volume on the hideout's object; routeIn and routeOut with waypoints,
///   each waypoint (routeOutAlt's too) a HideoutPoint; every waypoint over floor, each exit path ending over
///   walkable floor, `nearestDoor` a door of the room the hideout is entered from.
/// Rooms are told apart with every doorway shut; the doorways are left as they were.
void checkDoorsAndHideouts(game::DoorsManager& doors, game::HideoutManager& hideouts,
                           const ReportFailure& fail);

}  // namespace nw::runner
