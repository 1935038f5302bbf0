#pragma once
// The content check's part for the building's furniture: the pieces under each floor's "Furniture" group,
// checked by name against the places the game needs free.

#include "app/runner/check_failure.h"

namespace nw::game {
class DoorsManager;
}  // namespace nw::game

namespace nw::runner {

/// Checks, on the woken building, that no piece of furniture (its solid box, widened by a walker's radius
/// where people stand):
/// - stands in a doorway: within a door's "Door" volume, the door's width and 1.5 m to either side;
/// - stands where the player takes a key: over the middle of a key spot's "Key" volume;
/// - stands on a hideout's path: over the point its entry starts from or an exit path ends at, or across the
///   line between two waypoints of its paths.
void checkFurniture(game::DoorsManager& doors, const ReportFailure& fail);

}  // namespace nw::runner
