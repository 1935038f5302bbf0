#pragma once

namespace nw::game {

/// Registers the monster's components for scene files.
void registerMonsterComponents();

}  // namespace nw::game
