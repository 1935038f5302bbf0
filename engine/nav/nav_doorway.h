#pragma once
// A doorway of the walkable mesh. While enabled on an active object its box is an input of the mesh build:
// the walkable surface inside it becomes polygons of their own, flagged as a doorway. Whether the doorway is
// open or closed is one more flag on those polygons, which each walker's query filter reads (NavDoorRule);
// changing it rebuilds nothing and costs a few flag writes.
//
// What walkers make of a closed doorway (see NavDoorRule):
// - StopAtClosed (the default of NavAgent and of NavMesh::findPath): a wall. Paths go around it, moves stop
//   at its edge.
// - CutAtClosed: passing it is dear (its area costs NavRuntime's kClosedDoorwayCost a metre, and
//   kLockedDoorwayCost while it is also locked), so a path goes around it where there is a way around; a path that must pass it ends at its edge, in the middle of
//   the side the walker comes from (NavPathStatus::Cut, NavAgent::cutAt()). Moves stop at its edge like
//   everyone's.
// A doorway can also be marked locked (setLocked): a second flag on its polygons, set while it is locked and
// closed. No walker's path or move reads it; the reach queries (NavMesh::reaches, NavAgent::canReach) treat
// such a doorway as a wall, so a walker can tell the places it may get to from those behind a door nobody
// will open for it (a query may name one more doorway to count as locked: a door this walker will not
// open). A locked doorway that stands open is passed like any open one.
// When a doorway closes, every agent standing inside it is put back on the nearest surface outside it; when
// it opens or closes, agents whose path passes through it, was cut at it or ended short of its target plan
// again, the others keep their paths.
//
// Make the box reach a little below the floor it stands on (the floor's top must lie inside it) and cover
// the whole opening, so that no walkable strip leads past it. Its depth (along the passage) sets where a cut
// path ends: half the depth in front of the box's middle, give or take one voxel (cellSize).

#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"
#include "engine/scene/component_types.h"

namespace nw {

class NavDoorway : public Behaviour {
 public:
  NW_COMPONENT(NavDoorway)

  /// Centre of the box in the object's local space, m.
  Vec3 center{0, 0, 0};
  /// Box size along the object's local axes, m (the object's scale applies on top). The box should stand
  /// upright; turned about a horizontal axis it marks the footprint of its own x/z axes.
  Vec3 size{1, 2, 1};

  template <class V>
  void reflect(V& v) {
    v("center", center);
    v("size", size);
    v("open", open_);
    v("locked", locked_);
  }

  void onEnable() override;
  void onDisable() override;

  /// Opens or closes the doorway for every walker at once; it starts as the scene data says (closed by
  /// default). Costs nothing when the state does not change.
  void setOpen(bool open);
  bool isOpen() const { return open_; }
  /// Marks the doorway locked or not (unlocked by default); it counts for the reach queries while it is also
  /// closed. Replans nobody's path; costs nothing when the state does not change.
  void setLocked(bool locked);
  bool isLocked() const { return locked_; }
  /// The box in world space, as the build marks it.
  NavDoorwayVolume worldVolume() const;
  /// Number of mesh polygons that make up the doorway, as found at the last query or frame since the mesh
  /// changed (0 without a mesh, or when the box holds no walkable surface).
  int polygonCount() const { return static_cast<int>(polys_.size()); }

 private:
  friend class NavMesh;
  friend class NavAgent;
  bool open_ = false;
  bool locked_ = false;
  /// Its polygons in the current mesh, found again whenever the mesh changes.
  std::vector<unsigned int> polys_;
  uint64_t polysVersion_ = 0;
};

}  // namespace nw
