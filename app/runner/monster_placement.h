#pragma once
// Monsters for the autoplay runs while the building's own roster is not there yet: the shipped monster
// template, one per floor in play, standing at the floor's key spot farthest from where the player wakes,
// its brain switched on at once (as a greeting would switch it on).

namespace nw::runner {

/// Places them in the loaded building at its level; the number placed (0 outside the building).
int placeMonsters();

}  // namespace nw::runner
