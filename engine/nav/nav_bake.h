#pragma once
// Baking: geometry voxelised into the compressed tile cache layers the runtime mesh is made from. The baked
// form is plain bytes, so it can be cached on disk and loaded without voxelising again.

#include <cstdint>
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

/// Voxelises `geometry`. False when the settings are unusable or the geometry has no walkable triangle.
bool bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings, NavBakedMesh& out);

/// Settings within the ranges the builder supports.
bool navSettingsUsable(const NavMeshSettings& settings);

}  // namespace nw
