#pragma once
// Build-list indices of the game's scenes, the order the scene list loads them in.

namespace nw::game::scenes {

inline constexpr int kMenu = 0;
inline constexpr int kBuilding = 1;

}  // namespace nw::game::scenes
