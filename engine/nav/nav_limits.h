#pragma once
// How large a navigation build may get. Agent and voxel sizes stay within what the builder handles, and the
// walkable area within a bounded number of tiles, so that a mistyped size or a box far off the level costs
// one line instead of minutes of building or gigabytes of memory. The shipped building (20 x 4 tiles, 0.3 m
// agents) lies far inside these limits.

#include <string>

#include "engine/core/math.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_runtime.h"
#include "engine/nav/nav_types.h"

namespace nw {

/// Most tiles along x and along z (a tile is tileSize cells of cellSize m: 307.2 m with the defaults).
inline constexpr int kMaxNavTilesAcross = 64;
/// Most cells of cellHeight from the lowest to the highest point of the geometry (204.8 m with defaults).
inline constexpr int kMaxNavCellsUp = 4096;
/// Largest agent radius, cells of cellSize (3.2 m with the defaults).
inline constexpr int kMaxNavRadiusCells = 32;
/// Largest agent height and climb, cells of cellHeight (12.5 m with the defaults).
inline constexpr int kMaxNavHeightCells = 250;

/// The first setting out of range as "field: what is wrong" (the field as NavSettings names it); empty when
/// every setting is usable.
std::string navSettingsProblem(const NavMeshSettings& settings);

/// What is wrong with geometry spanning `min`..`max` (world space, m) for `settings` (usable ones); empty
/// when it fits the limits.
std::string navBoundsProblem(const Vec3& min, const Vec3& max, const NavMeshSettings& settings);

/// Whether `shape` can carve the mesh on `grid`. False with `problem` ("field: what is wrong", the field as
/// NavObstacle names it) when it is not finite or wider than any mesh may be; false with no problem when it
/// lies wholly off the grid (there is nothing to carve, and the tile cache would walk every tile between).
bool navCarveFits(const detail::NavCarveShape& shape, const NavGrid& grid, const NavMeshSettings& settings,
                  std::string& problem);

/// Whether a value is finite and within lo..hi (false for NaN).
inline bool navWithin(float v, float lo, float hi) { return v >= lo && v <= hi; }

}  // namespace nw
