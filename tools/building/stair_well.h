#pragma once
// What makes the stair well safe and closed: a balustrade wherever a floor or a flight borders an opening
// (except where a flight from the floor below arrives), and a roof over the top floor's openings.

#include "tools/building/building.h"
#include "tools/building/scene_parts.h"

namespace nw::building {

/// The balustrades and roof pieces of floor `floor`, as children of the floor's root.
Json stairWell(const Building& b, int floor);

/// Metres from a flight cell's floor up to the tread of its upper step.
float treadHeight(const Floor& f, Cell c);

}  // namespace nw::building
