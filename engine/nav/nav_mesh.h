#pragma once
// The navigation service: the one walkable mesh of the loaded scenes and the queries on it.
//
// The mesh is built from the scene's NavSurface boxes and NavDoorway volumes with the agent size of its
// NavSettings when a scene is built, and again whenever surfaces or doorways are enabled, disabled or
// destroyed (at the next query or frame). A build first looks in the cache directory for an entry made from
// the same inputs. Opening and closing a doorway changes flags on its polygons only (see NavDoorway).
// NavObstacle carves and the movement of NavAgents are applied at the start of each update pass (preUpdate),
// agents only while the time scale is above 0. Queries reuse buffers owned by the service and do not
// allocate, except for the corners written into the caller's NavPath (whose vector keeps its capacity between
// calls).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_types.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

class dtNavMesh;

namespace nw {

class NavAgent;
class NavDoorway;
class NavObstacle;
namespace detail {
class NavRuntime;
}

class NavMesh : public EngineSystem {
 public:
  /// The one service; it registers itself with the world the first time it is asked for.
  static NavMesh& get();
  ~NavMesh() override;

  /// Where built meshes are cached. Until set: "navmesh" under the platform's data directory. Empty keeps
  /// no cache.
  void setCacheDirectory(std::string directory);
  std::string cacheDirectory() const;
  /// Cache entries kept; older ones are removed after a write.
  static constexpr int kMaxCacheEntries = 8;

  /// Replaces the mesh with one for `geometry`: nothing to do when it is the current mesh's input, loaded
  /// from the cache when an intact entry for the same inputs is there, otherwise built (and cached; a damaged
  /// entry costs one line and is replaced). False, with no mesh, when nothing is walkable, or (with one
  /// line, once for the same inputs) when the settings or the bounds are beyond the limits of nav_limits.h.
  bool build(const NavGeometry& geometry, const NavMeshSettings& settings);
  /// Builds from the enabled NavSurface and NavDoorway components on active objects of the loaded scenes
  /// (woken or not), with the settings of the first enabled NavSettings (defaults without one). No surfaces:
  /// no mesh. A setting or box beyond the limits: no mesh and one line naming its object path and field.
  bool buildFromScene();
  /// Marks the scene's surfaces as changed; the mesh is brought up to date at the next query or frame.
  void markSurfacesChanged() { surfacesDirty_ = true; }
  void clear();

  bool hasMesh();
  NavBuildSource lastBuildSource() const { return source_; }
  const NavMeshSettings& settings() const { return settings_; }
  /// Changes whenever the walkable surface changes (a new mesh, a carve added, moved or lifted).
  uint64_t version() const { return version_; }

  /// A path from near `from` to `to` for a walker of `rule`. Complete: it ends at `to`'s point on the mesh.
  /// Partial: `to` cannot be reached and the path ends at the reachable point nearest it. Cut (CutAtClosed
  /// only): it ends in front of the first closed doorway on the way, which `cutAt` (when given) receives.
  /// Failed (no corners): no mesh near `from`, nor near `to` within destinationSearchRadius(). The start is
  /// never inside a closed doorway: a point there starts from the nearest surface outside it.
  NavPathStatus findPath(const Vec3& from, const Vec3& to, NavPath& out,
                         NavDoorRule rule = NavDoorRule::StopAtClosed, NavDoorway** cutAt = nullptr);
  /// Whether a walker of `rule` gets from near `from` to `to`'s point on the mesh without passing a locked
  /// doorway (NavDoorway::setLocked, while closed): to this query those are walls, the other doorways are
  /// what `rule` makes them (CutAtClosed: passable, open or closed). `alsoLocked`, when given, counts as
  /// locked too while it is closed (a door this walker will not open). A target inside a locked doorway
  /// counts by the nearest surface outside it. One path search in the service's buffers; allocates nothing.
  bool reaches(const Vec3& from, const Vec3& to, NavDoorRule rule = NavDoorRule::StopAtClosed,
               const NavDoorway* alsoLocked = nullptr);
  /// Nearest point on the mesh within `maxDistance` m of `point`, over all areas; nothing when there is none.
  std::optional<NavHit> samplePosition(const Vec3& point, float maxDistance);

  /// How far (m, horizontally) a destination may lie off the mesh and still be found.
  float destinationSearchRadius() const { return destinationSearchRadius_; }
  void setDestinationSearchRadius(float metres) { destinationSearchRadius_ = metres; }

  /// Carves new or moved obstacles, lifts removed ones and rebuilds the tiles they touch. Runs at the start
  /// of every update pass; call it to see a change at once.
  void applyObstacleChanges();

  /// The Detour mesh behind the service, for benchmarks that compare against bare Detour calls; null with
  /// no mesh.
  const dtNavMesh* detourMesh();

  void preUpdate() override;
  void sceneUnloaded() override;
  void sceneBuilt(Scene& scene) override;

 private:
  friend class NavAgent;
  friend class NavDoorway;
  friend class NavObstacle;
  NavMesh();
  /// Rebuilds from the scene when surfaces changed; true when a mesh is there.
  bool ensureMesh();
  /// Nearest polygon to `point` within `halfExtents` that `rule`'s paths may use (by default: any but a
  /// closed doorway's); 0 when none. `nearest` is its closest point.
  unsigned int nearestPoly(const Vec3& point, const Vec3& halfExtents, Vec3& nearest,
                           NavDoorRule rule = NavDoorRule::StopAtClosed, bool lockedAsWalls = false);
  /// reaches() from a known start polygon and point on it.
  bool reachesFrom(unsigned int startRef, const Vec3& start, const Vec3& to, NavDoorRule rule,
                   const NavDoorway* alsoLocked);
  /// The search of reachesFrom under the doorway flags as they stand.
  bool searchReach(unsigned int startRef, const Vec3& start, const Vec3& to, NavDoorRule rule);
  /// Half extents used to find the polygon an agent stands on (or the nearest one to step back onto).
  Vec3 locateExtents() const;
  /// Half extents used to find a destination on the mesh.
  Vec3 destinationExtents() const;
  /// The polygon a destination `point` stands over: the walkable surface below it first (down to an agent's
  /// height, up to a climb above), so a point on a shelf or a table finds its own floor and not the floor
  /// above it; else the nearest within destinationExtents(). 0 when none.
  unsigned int destinationPoly(const Vec3& point, Vec3& nearest, NavDoorRule rule,
                               bool lockedAsWalls = false);
  /// A polygon path from (startRef, start) towards `to` for a walker of `rule` into the shared buffer; its
  /// length, 0 on failure. `end` becomes the path's last point (on the mesh), `status` Complete, Partial or
  /// Cut, `cutAt` the doorway a Cut path ends at (null otherwise). `alsoLocked` is planned as locked while it
  /// is closed (dearer than a closed doorway to a CutAtClosed path), for this one search.
  int planPolys(unsigned int startRef, const Vec3& start, const Vec3& to, NavDoorRule rule, Vec3& end,
                NavPathStatus& status, NavDoorway*& cutAt, const NavDoorway* alsoLocked = nullptr);
  /// The search of planPolys under the doorway flags as they stand.
  int planUnderFlags(unsigned int startRef, const Vec3& start, const Vec3& to, NavDoorRule rule, Vec3& end,
                     NavPathStatus& status, NavDoorway*& cutAt);
  /// Whether `doorway` is closed, not locked and flagged on the current mesh: one search may lock it.
  bool locksForOneSearch(const NavDoorway* doorway) const;
  const unsigned int* pathPolys() const { return pathPolys_.data(); }

  void registerAgent(NavAgent& agent);
  void registerDoorway(NavDoorway& doorway);
  void unregisterDoorway(NavDoorway& doorway);
  /// Writes the doorway's state into its polygons and tells the agents it concerns.
  void doorwayChanged(NavDoorway& doorway);
  /// Writes the doorway's lock into its polygons; no agent is told (their paths do not read it).
  void doorwayLockChanged(NavDoorway& doorway);
  /// Finds the polygons of doorways not yet found in the current mesh and flags them.
  void refreshDoorways();
  /// Writes the doorway's flags and area into its polygons; `asLocked` flags it locked whatever its lock.
  void flagDoorway(const NavDoorway& doorway, bool asLocked = false);
  /// The doorway whose polygons include `ref`; null when none.
  NavDoorway* doorwayOf(unsigned int ref);
  /// Middle of the edge between two neighbouring polygons; false when they share none.
  bool portalMiddle(unsigned int from, unsigned int to, Vec3& middle) const;
  void registerObstacle(NavObstacle& obstacle);
  void unregisterObstacle(NavObstacle& obstacle);
  void recarveAll();
  /// Carves and lifts what changed, moved obstacles included.
  void applyCarves();
  /// Applies carves only when obstacles were enabled or disabled since the last pass (moves wait for it).
  void applyPendingCarves();
  void stepAgents(float dt);
  void writeCache(const struct NavBakedMesh& baked);

  static constexpr int kMaxPathPolys = 512;
  static constexpr int kMaxCorners = 256;

  std::unique_ptr<detail::NavRuntime> runtime_;
  std::optional<std::string> cacheDirectory_;
  NavMeshSettings settings_;
  /// The current mesh's tile grid.
  NavGrid grid_;
  uint64_t key_ = 0;
  /// Key of the inputs whose build failed last, and the scene's last problem: neither is tried again nor
  /// reported twice until the inputs change or the scene goes.
  uint64_t failedKey_ = 0;
  std::string failedProblem_;
  NavBuildSource source_ = NavBuildSource::None;
  uint64_t version_ = 1;
  bool surfacesDirty_ = false;
  bool obstaclesChanged_ = false;
  float destinationSearchRadius_ = 2.0f;
  std::vector<Ref<NavAgent>> agents_;
  std::vector<Ref<NavObstacle>> obstacles_;
  std::vector<unsigned int> pathPolys_;
  std::vector<float> cornerBuffer_;
  std::vector<unsigned char> cornerFlags_;
  std::vector<unsigned int> cornerPolys_;
  std::vector<Ref<NavDoorway>> doorways_;
  /// Mesh version whose doorway polygons were last found; doorwaysDirty_ when a doorway joined since.
  uint64_t doorwaysVersion_ = 0;
  bool doorwaysDirty_ = false;
  std::vector<unsigned int> doorwayQuery_;
};

}  // namespace nw
