#pragma once

namespace nw::game {

/// Registers the component types of the floors, the minimap, the full map and the ambience for scene files.
void registerMapAndAmbienceComponents();

}  // namespace nw::game
