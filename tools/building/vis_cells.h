#pragma once
// The building's cells and portals for drawing only what can be seen: every floor's rooms as boxes (cut
// into rectangles), a portal at each doorway (on the door's leaf plane, driven by the door), between the
// rectangles of one room, at the top of every flight and under every opening of the floor above.

#include <nlohmann/json.hpp>

#include "tools/building/building.h"

namespace nw::building {

/// Adds the object "Visibility" (the cells and portals) to the scene's objects, names each door's portals
/// in its DoorScript's `portals` and closes the gap above each door's leaves with a lintel, so that a shut
/// door hides what lies behind it. Works on any building the tool reads.
void addVisibility(const Building& b, nlohmann::json& scene);

}  // namespace nw::building
