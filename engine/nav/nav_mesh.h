#pragma once
// The navigation service: the one walkable mesh of the loaded scene and the queries on it. It builds the mesh
// when a scene is built (from the scene's NavMeshBox components) or when asked with explicit geometry, and
// caches what it built in a data directory. Obstacle changes are applied at the start of each update pass.
// Queries reuse buffers owned by the service and never allocate (path corners go into the caller's vector,
// which keeps its capacity between calls).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_types.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

class dtNavMesh;

namespace nw {

class NavAgent;
class NavObstacle;
namespace detail {
class NavRuntime;
}

class NavMesh : public EngineSystem {
 public:
  /// The one service; it registers itself on the world the first time it is asked for.
  static NavMesh& get();
  ~NavMesh() override;

  /// Where built meshes are cached (the platform's data directory); empty keeps no cache.
  void setCacheDirectory(std::string directory) { cacheDirectory_ = std::move(directory); }
  const std::string& cacheDirectory() const { return cacheDirectory_; }

  /// Replaces the mesh with one for `geometry`, loaded from the cache when an entry for the same inputs is
  /// there and intact, otherwise built (and cached). False, with no mesh, when nothing is walkable.
  bool build(const NavGeometry& geometry, const NavMeshSettings& settings);
  /// Builds from the NavMeshBox components of the scene's active objects, with the settings of its first
  /// NavMeshConfig (defaults without one). No boxes: no mesh.
  bool buildFromScene(const Scene& scene);
  void clear();

  bool hasMesh() const;
  NavBuildSource lastBuildSource() const { return source_; }
  const NavMeshSettings& settings() const { return settings_; }
  /// Changes whenever the walkable surface changes (a new mesh, a carve added, moved or lifted).
  uint64_t version() const { return version_; }

  /// A path from near `from` to `to`. Complete: it ends at `to` (within 0.1 m). Partial: `to` is off the mesh
  /// or cannot be reached, and the path ends at the reachable point nearest it. Failed: no mesh near `from`,
  /// nor any near `to` (within destinationSearchRadius()).
  NavPathStatus findPath(const Vec3& from, const Vec3& to, NavPath& out);
  /// Nearest point on the mesh within `maxDistance` m of `point`, over all areas; nothing when none is.
  std::optional<NavHit> samplePosition(const Vec3& point, float maxDistance);
  /// Slides from `from` (snapped to the mesh) towards `to`, stopping at the mesh's edges; nothing when
  /// `from` is not near the mesh.
  std::optional<Vec3> moveAlongSurface(const Vec3& from, const Vec3& to);

  /// How far (m, horizontally) a destination may lie off the mesh and still be found.
  float destinationSearchRadius() const { return destinationSearchRadius_; }
  void setDestinationSearchRadius(float metres) { destinationSearchRadius_ = metres; }

  /// Carves, moves or lifts obstacles whose state changed, and rebuilds the tiles they touch. Runs at the
  /// start of every update pass; call it to see a change at once.
  void applyObstacleChanges();

  /// The underlying Detour mesh, for benchmarks that compare against bare Detour queries; null with no mesh.
  const dtNavMesh* detourMesh() const;

  void preUpdate() override;
  void sceneUnloaded() override;
  void sceneBuilt(Scene& scene) override;

 private:
  friend class NavAgent;
  friend class NavObstacle;
  NavMesh();
  detail::NavRuntime& runtime() { return *runtime_; }
  /// Nearest polygon within the given half extents; 0 when none.
  unsigned int nearestPoly(const Vec3& point, const Vec3& halfExtents, Vec3& nearest);
  void registerObstacle(NavObstacle& obstacle);
  void unregisterObstacle(NavObstacle& obstacle);
  void dropCarves();
  /// Shared path buffer for requests; kMaxPathPolys long.
  unsigned int* pathBuffer() { return pathPolys_.data(); }

  static constexpr int kMaxPathPolys = 512;
  static constexpr int kMaxCorners = 256;

  std::unique_ptr<detail::NavRuntime> runtime_;
  std::string cacheDirectory_;
  NavMeshSettings settings_;
  NavBuildSource source_ = NavBuildSource::None;
  uint64_t version_ = 1;
  float destinationSearchRadius_ = 2.0f;
  std::vector<Ref<NavObstacle>> obstacles_;
  std::vector<unsigned int> pathPolys_;
  std::vector<float> cornerBuffer_;
  std::vector<unsigned int> cornerPolys_;
  std::vector<unsigned char> cornerFlags_;
};

}  // namespace nw
