#pragma once

namespace nw::game {

/// Registers every game component type for scene files.
void registerGameComponents();

}  // namespace nw::game
