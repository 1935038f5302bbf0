#pragma once
// The live Detour objects behind the navigation service: the tile cache, the mesh it keeps up to date, one
// query object with its node pool, and the walkers' filters. Used only inside engine/nav.

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_types.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace nw::detail {

/// A shape cut out of the walkable surface, world space, already widened by the agent radius.
struct NavCarveShape {
  bool cylinder = false;
  /// Box: its centre. Cylinder: the centre of its base.
  Vec3 center;
  /// Box half sizes, m.
  Vec3 halfExtents;
  /// Box turn about +Y, degrees (positive from +Z towards +X).
  float yaw = 0;
  float radius = 0;
  float height = 0;
  bool operator==(const NavCarveShape&) const = default;
};

class NavRuntime {
 public:
  /// Poly flag of walkable surface; every filter includes exactly this.
  static constexpr unsigned short kWalkFlag = 1;
  /// Poly flag of the surface inside a doorway volume (area kNavDoorwayArea), set when a tile is built.
  static constexpr unsigned short kDoorwayFlag = 2;
  /// Poly flag of a closed doorway's polygons, set and cleared as doorways close and open.
  static constexpr unsigned short kClosedFlag = 4;
  /// Poly flag of a doorway that is closed and locked (NavDoorway::setLocked), beside kClosedFlag. Only the
  /// reach queries read it: to them these polygons are walls whatever the walker's rule.
  static constexpr unsigned short kLockedFlag = 8;
  /// Area id of a closed doorway's polygons while it is closed (kNavDoorwayArea while open), so that
  /// CutAtClosed paths can be charged for passing it.
  static constexpr unsigned char kClosedDoorwayArea = 2;
  /// What a metre inside a closed doorway costs a CutAtClosed path, in metres of open floor: a way around a
  /// closed door is taken unless it is longer by about this times the doorway's depth. Paths whose only way
  /// is through the doorway still take it (and are cut in front of it).
  static constexpr float kClosedDoorwayCost = 50.0f;
  /// Area id of a closed doorway's polygons while it is also locked.
  static constexpr unsigned char kLockedDoorwayArea = 3;
  /// What a metre inside a closed and locked doorway costs a CutAtClosed path: a way around it through
  /// doorways that are only closed is taken before it, as the reach query, which takes it for a wall, finds.
  static constexpr float kLockedDoorwayCost = 50.0f * kClosedDoorwayCost;
  static constexpr int kMaxQueryNodes = 4096;

  NavRuntime();
  ~NavRuntime();
  NavRuntime(const NavRuntime&) = delete;
  NavRuntime& operator=(const NavRuntime&) = delete;

  /// Creates the tile cache and the mesh from `baked`. When `baked` has no mesh tiles yet they are built
  /// from the layers and stored back into it. False (and nothing loaded) on damaged data.
  bool load(NavBakedMesh& baked);
  void clear();
  bool loaded() const;

  dtNavMesh* mesh() const;
  dtNavMeshQuery* query() const;
  /// The filter that keeps out closed doorways: moves and locating of every walker, paths of
  /// NavDoorRule::StopAtClosed.
  const dtQueryFilter* filter() const;
  /// The filter paths of walkers of `rule` are planned with; with `lockedAsWalls` it also keeps out locked
  /// doorways (the reach queries). CutAtClosed paths pay kClosedDoorwayCost inside closed doorways; the
  /// reach queries pay nothing extra (only whether the target is reached counts).
  const dtQueryFilter* pathFilter(NavDoorRule rule, bool lockedAsWalls = false) const;

  /// Queues a carve and returns its handle; 0 when the cache holds no more obstacles.
  uint32_t addCarve(const NavCarveShape& shape);
  /// Queues the removal of a carve (0 and stale handles are ignored).
  void removeCarve(uint32_t handle);
  /// Rebuilds every tile touched by queued carves; true when any tile changed.
  bool update();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace nw::detail
