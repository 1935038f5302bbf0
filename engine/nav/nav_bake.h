#pragma once
// Baking: geometry voxelised into the compressed tile cache layers the runtime mesh is made from. The baked
// form is plain bytes, so it can be cached on disk and loaded without voxelising again.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_types.h"

namespace nw {

/// Area id of the walkable surface inside a doorway volume (other walkable surface has area 0 in the
/// runtime mesh).
inline constexpr uint8_t kNavDoorwayArea = 1;

struct NavBakedMesh {
  /// Key of the inputs (NavGeometry::hash) this was baked from.
  uint64_t key = 0;
  NavMeshSettings settings;
  /// Lowest corner of the tile grid, m.
  Vec3 origin;
  int tilesX = 0;
  int tilesZ = 0;
  /// Most layers (stacked walkable levels) found in one tile.
  int maxLayers = 0;
  /// Compressed tile cache layers, header included.
  std::vector<std::vector<uint8_t>> layers;
  /// Detour tiles built from the layers with no obstacles; empty until the runtime first builds them.
  std::vector<std::vector<uint8_t>> meshTiles;
};

/// The tile grid a mesh is baked on: the lowest corner and the highest point of its geometry, and its tiles.
struct NavGrid {
  Vec3 origin;
  Vec3 top;
  int tilesX = 0;
  int tilesZ = 0;
};

/// The grid of `geometry` baked with `settings`. False, with `problem` set, when the settings are unusable,
/// there is no geometry or it breaks the limits of nav_limits.h.
bool navGridFor(const NavGeometry& geometry, const NavMeshSettings& settings, NavGrid& out,
                std::string& problem);

/// Voxelises `geometry`. False (with one line) when the settings are unusable or the geometry is beyond the
/// limits; false when it has no walkable triangle.
bool bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings, NavBakedMesh& out);

}  // namespace nw
