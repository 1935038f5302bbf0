#pragma once

namespace nw::game {

/// Registers the player's component types for scene files.
void registerPlayerComponents();

}  // namespace nw::game
