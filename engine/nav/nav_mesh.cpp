/*
 * Keeps one walkable Detour mesh in step with the scene and answers path, reach and position
 * queries on it. Scene components set dirty flags; the next query or update pass gathers the
 * geometry, loads or bakes the mesh, carves the obstacles again and finds the polygons of each
 * doorway. A version number ties these stages together: it rises when the mesh is replaced,
 * cleared or recarved, and polygon refs stored under an older version must be looked up again
 * before use. Queries share the path and corner buffers, so the result of one search has to be
 * read before the next one starts.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_limits.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_runtime.h"
#include "engine/nav/nav_scene_inputs.h"
#include "engine/platform/data_paths.h"
#include "engine/scene/transform.h"

namespace nw {
// The header declares its refs and buffers as plain unsigned int so that it need not include
// Detour. Those buffers are handed to Detour as dtPolyRef arrays, so a Detour build with 64-bit
// refs must stop the compile here.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the navigation layer keeps 32-bit polygon refs");

namespace {
// Most polygons one doorway is looked for among.
constexpr int kMaxDoorwayQuery = 64;
// An obstacle is carved again once it has moved or turned this much.
constexpr float kRecarveDistance = 0.05f;
constexpr float kRecarveAngle = 1.0f;

// Compares with the shape last carved, not with the last frame's, so slow drift adds up: two moves
// of 0.03 m in one direction leave the obstacle 0.06 m off, past the 0.05 m limit, and it is
// carved again.
bool sameCarve(const detail::NavCarveShape& a, const detail::NavCarveShape& b) {
  if (a.cylinder != b.cylinder) return false;
  if (distance(a.center, b.center) > kRecarveDistance) return false;
  // A cylinder is the same shape at any yaw, so turning it costs no new carve.
  if (a.cylinder)
    return std::fabs(a.radius - b.radius) <= kRecarveDistance &&
           std::fabs(a.height - b.height) <= kRecarveDistance;
  return distance(a.halfExtents, b.halfExtents) <= kRecarveDistance &&
         std::fabs(deltaAngle(a.yaw, b.yaw)) <= kRecarveAngle;
}

// Removes refs whose object is gone. Loops that dereference r.get() without a test rely on this
// having run just before them.
template <typename T>
void dropDead(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}
}  // namespace

NavMesh& NavMesh::get() {
  // The initialiser of a function-local static runs once, so the service is added to the world a
  // single time however often get() is called.
  static NavMesh* mesh = [] {
    auto* m = new NavMesh();  // lives for the whole run, like the world
    World::get().addSystem(m);
    return m;
  }();
  return *mesh;
}

// Sizes the query buffers once, to the same limits that are passed to Detour as capacities. A
// corner takes three floats, so 256 corners need 768. Raising a limit without its buffer would let
// Detour write past the end.
NavMesh::NavMesh()
    : runtime_(std::make_unique<detail::NavRuntime>()),
      pathPolys_(kMaxPathPolys),
      cornerBuffer_(kMaxCorners * 3),
      cornerFlags_(kMaxCorners),
      cornerPolys_(kMaxCorners),
      doorwayQuery_(kMaxDoorwayQuery) {}

NavMesh::~NavMesh() = default;

void NavMesh::setCacheDirectory(std::string directory) { cacheDirectory_ = std::move(directory); }

std::string NavMesh::cacheDirectory() const {
  // An unset directory and an empty one differ: unset falls through to the platform default, while
  // an empty string is returned as it is and turns caching off in build().
  if (cacheDirectory_) return *cacheDirectory_;
  return (std::filesystem::path(DataPaths::current()) / "navmesh").string();
}

// Carve handles belong to the mesh being dropped, so they are zeroed together with it; a handle
// left over would make applyCarves() take the obstacle for already carved. The version rises so
// that stored polygon refs no longer count as current.
void NavMesh::clear() {
  for (const auto& r : obstacles_)
    if (NavObstacle* o = r.get()) o->carveHandle_ = 0;
  runtime_->clear();
  key_ = 0;
  source_ = NavBuildSource::None;
  ++version_;
}

// Works in stages: compare keys, check the limits, try the cache, bake if that gave nothing, then
// publish grid, key and version and put carves and doorways back. The old mesh is cleared before
// the checks, so a false return leaves no mesh rather than an outdated one.
bool NavMesh::build(const NavGeometry& geometry, const NavMeshSettings& settings) {
  const uint64_t key = geometry.hash(settings);
  if (runtime_->loaded() && key == key_) return true;
  clear();
  if (geometry.empty()) return false;
  // The same inputs are not tried (nor reported) twice.
  if (key == failedKey_) return false;
  // Recorded before the work starts, so every failing exit below leaves the key marked as failed;
  // it is reset to 0 once a mesh is loaded.
  failedKey_ = key;
  settings_ = settings;
  NavGrid grid;
  std::string problem;
  if (!navGridFor(geometry, settings, grid, problem)) {
    Log::error("Navigation mesh not built: " + problem);
    return false;
  }

  const std::string dir = cacheDirectory();
  // With caching off the path stays empty, which counts as a missing entry: nothing is logged and
  // nothing is written later.
  const std::string path =
      dir.empty() ? std::string() : (std::filesystem::path(dir) / navCacheFileName(key)).string();
  NavBakedMesh baked;
  std::string reason;
  NavCacheRead read =
      path.empty() ? NavCacheRead::Missing : readNavCache(path, key, settings, grid, baked, reason);
  // An entry can read well and still be turned down by the mesh. It is then treated like a damaged
  // one: one log line, a fresh bake and a new file under the same name.
  if (read == NavCacheRead::Loaded && !runtime_->load(baked)) {
    read = NavCacheRead::Refused;
    reason = "has tiles the mesh cannot take";
  }
  if (read == NavCacheRead::Refused)
    Log::error("Navigation cache " + path + " " + reason + "; building it again");
  if (read == NavCacheRead::Loaded) {
    source_ = NavBuildSource::Cache;
  } else {
    if (!bakeNavMesh(geometry, settings, baked)) return false;
    // writeCache() takes the file name from this key, so it has to be set before the mesh is
    // written.
    baked.key = key;
    if (!runtime_->load(baked)) {
      Log::error("Navigation mesh could not be created from its baked tiles");
      return false;
    }
    source_ = NavBuildSource::Built;
    if (!path.empty()) writeCache(baked);
  }
  failedKey_ = 0;
  // Grid, settings and the new version must be in place before recarveAll(): carving checks each
  // shape against the grid, and doorways are stamped with the version their polygons were found
  // in. If carving raises the version again, applyCarves() refreshes the doorways itself and the
  // call after it finds nothing to do.
  grid_ = grid;
  key_ = key;
  ++version_;
  recarveAll();
  refreshDoorways();
  return true;
}

void NavMesh::writeCache(const NavBakedMesh& baked) {
  namespace fs = std::filesystem;
  const fs::path dir(cacheDirectory());
  if (!writeNavCache((dir / navCacheFileName(baked.key)).string(), baked)) {
    Log::error("Navigation mesh cache not written to " + dir.string());
    return;
  }
  // The error code keeps an unreadable directory from throwing; clearing out old entries is
  // optional work and must not fail a build that already has its mesh.
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> entries;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    // The name and extension test keeps other files in the directory out of the count and out of
    // the removal.
    if (name.rfind("navmesh-", 0) == 0 && e.path().extension() == ".bin")
      entries.emplace_back(e.last_write_time(ec), e.path());
  }
  if (entries.size() <= static_cast<size_t>(kMaxCacheEntries)) return;
  // Newest first, so the entries from index kMaxCacheEntries on are the oldest: with 10 files,
  // those at 8 and 9 go. The file just written is spared by name even if its time does not sort it
  // to the front.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = kMaxCacheEntries; i < entries.size(); ++i)
    if (entries[i].second.filename() != navCacheFileName(baked.key)) fs::remove(entries[i].second, ec);
}

bool NavMesh::buildFromScene() {
  // Cleared before the attempt, so a scene that yields no mesh is not gathered again on every
  // query and frame, but only after the next change.
  surfacesDirty_ = false;
  NavSceneInputs inputs = gatherNavSceneInputs(World::get().allRoots());
  if (inputs.geometry.empty() || !inputs.problem.empty()) {
    // Clearing without a mesh would raise the version for nothing.
    if (runtime_->loaded()) clear();
    if (!inputs.problem.empty() && inputs.problem != failedProblem_)
      Log::error("Navigation mesh not built: " + inputs.problem);
    failedProblem_ = std::move(inputs.problem);
    return false;
  }
  failedProblem_.clear();
  return build(inputs.geometry, inputs.settings);
}

// Entry point of the public queries and the update pass. Doorways are refreshed here too because a
// rebuild that ends with the same key returns early from build() without looking for the polygons
// of a doorway that has just joined.
bool NavMesh::ensureMesh() {
  if (surfacesDirty_) buildFromScene();
  if (!runtime_->loaded()) return false;
  refreshDoorways();
  return true;
}

bool NavMesh::hasMesh() { return ensureMesh(); }

const dtNavMesh* NavMesh::detourMesh() { return ensureMesh() ? runtime_->mesh() : nullptr; }

// The vertical reach is the larger of the agent's height and twice its climb: height 1.8 and climb
// 0.4 give 1.8, while a climb of 1.0 gives 2.0.
Vec3 NavMesh::locateExtents() const {
  return {2.0f, std::max(settings_.agentHeight, settings_.maxClimb * 2.0f), 2.0f};
}

Vec3 NavMesh::destinationExtents() const {
  return {destinationSearchRadius_, settings_.agentHeight, destinationSearchRadius_};
}

unsigned int NavMesh::destinationPoly(const Vec3& point, Vec3& nearest, NavDoorRule rule,
                                      bool lockedAsWalls) {
  const Vec3 wide = destinationExtents();
  const float below = settings_.agentHeight, above = settings_.maxClimb;
  // The box is shifted down so that it spans from agentHeight below the point to maxClimb above
  // it. With height 2.0 and climb 0.4 its centre lies 0.8 under the point and its half height is
  // 1.2, covering -2.0 to +0.4.
  const Vec3 under{point.x, point.y + (above - below) * 0.5f, point.z};
  if (const unsigned int ref =
          nearestPoly(under, {wide.x, (above + below) * 0.5f, wide.z}, nearest, rule, lockedAsWalls))
    return ref;
  return nearestPoly(point, wide, nearest, rule, lockedAsWalls);
}

unsigned int NavMesh::nearestPoly(const Vec3& point, const Vec3& halfExtents, Vec3& nearest, NavDoorRule rule,
                                  bool lockedAsWalls) {
  if (!runtime_->loaded()) return 0;
  const float p[3] = {point.x, point.y, point.z};
  const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  float out[3];
  dtPolyRef ref = 0;
  // Detour reports success with a ref of 0 when the box holds no polygon, so both are tested. On a
  // 0 return `nearest` is left untouched.
  if (dtStatusFailed(
          runtime_->query()->findNearestPoly(p, ext, runtime_->pathFilter(rule, lockedAsWalls), &ref, out)) ||
      !ref)
    return 0;
  nearest = {out[0], out[1], out[2]};
  return ref;
}

// The search sits in a function of its own so that none of its early returns can skip putting the
// doorway's flags back. The second flagDoorway() call derives them from the doorway's own state,
// so nothing has to be saved.
int NavMesh::planPolys(unsigned int startRef, const Vec3& start, const Vec3& to, NavDoorRule rule, Vec3& end,
                       NavPathStatus& status, NavDoorway*& cutAt, const NavDoorway* alsoLocked) {
  const bool lockForPlan = locksForOneSearch(alsoLocked);
  if (lockForPlan) flagDoorway(*alsoLocked, true);
  const int n = planUnderFlags(startRef, start, to, rule, end, status, cutAt);
  if (lockForPlan) flagDoorway(*alsoLocked);
  return n;
}

bool NavMesh::locksForOneSearch(const NavDoorway* doorway) const {
  // An open doorway ignores its lock and a locked one already has the flags, so neither needs a
  // change. The version test keeps refs of an earlier mesh from being written to.
  return doorway && !doorway->open_ && !doorway->locked_ && doorway->polysVersion_ == version_;
}

int NavMesh::planUnderFlags(unsigned int startRef, const Vec3& start, const Vec3& to, NavDoorRule rule,
                            Vec3& end, NavPathStatus& status, NavDoorway*& cutAt) {
  dtNavMeshQuery* q = runtime_->query();
  const dtQueryFilter* filter = runtime_->pathFilter(rule);
  cutAt = nullptr;
  Vec3 target;
  const dtPolyRef endRef = destinationPoly(to, target, rule);
  if (!startRef || !endRef) return 0;
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {target.x, target.y, target.z};
  int n = 0;
  const dtStatus st = q->findPath(startRef, endRef, s, e, filter, pathPolys_.data(), &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return 0;
  // Judged by the last polygon rather than by the status, so a path that was cut off by the
  // 512-entry buffer counts as Partial as well.
  const bool partial = pathPolys_[static_cast<size_t>(n) - 1] != endRef;
  status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  if (rule == NavDoorRule::CutAtClosed) {
    // The path ends where it would step into the first closed doorway.
    const dtNavMesh* mesh = runtime_->mesh();
    // Starts at 1 because the polygon the walker stands on is not one it steps into. If the first
    // closed polygon is at index 3, the path keeps polygons 0 to 2, ends in the middle of the edge
    // between 2 and 3, and returns length 3.
    for (int i = 1; i < n; ++i) {
      unsigned short flags = 0;
      mesh->getPolyFlags(pathPolys_[static_cast<size_t>(i)], &flags);
      if (!(flags & detail::NavRuntime::kClosedFlag)) continue;
      Vec3 middle;
      if (!portalMiddle(pathPolys_[static_cast<size_t>(i) - 1], pathPolys_[static_cast<size_t>(i)], middle))
        break;
      end = middle;
      status = NavPathStatus::Cut;
      cutAt = doorwayOf(pathPolys_[static_cast<size_t>(i)]);
      return i;
    }
  }
  if (partial) {
    float c[3];
    bool over = false;
    // The target lies outside the last polygon reached, so the end becomes the point of that
    // polygon closest to it.
    if (dtStatusFailed(q->closestPointOnPoly(pathPolys_[static_cast<size_t>(n) - 1], e, c, &over))) return 0;
    target = {c[0], c[1], c[2]};
  }
  end = target;
  return n;
}

// Walks the links of `from` until one leads to `to`, then takes the middle of the stretch of edge
// they share. Both refs must belong to the current mesh.
bool NavMesh::portalMiddle(unsigned int from, unsigned int to, Vec3& middle) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(runtime_->mesh()->getTileAndPolyByRef(from, &tile, &poly))) return false;
  for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
    const dtLink& link = tile->links[i];
    if (link.ref != to) continue;
    const float* a = &tile->verts[poly->verts[link.edge] * 3];
    const float* b = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
    // A link across a tile edge may cover only part of the polygon's edge.
    float t0 = 0, t1 = 1;
    // Detour stores the covered part of a border edge in 255ths, and side 0xff marks a link inside
    // the tile. With bmin 51 and bmax 153 the opening runs from 0.2 to 0.6 of the edge, so the
    // middle is at 0.4.
    if (link.side != 0xff) {
      t0 = static_cast<float>(link.bmin) / 255.0f;
      t1 = static_cast<float>(link.bmax) / 255.0f;
    }
    const float t = (t0 + t1) * 0.5f;
    middle = {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
    return true;
  }
  return false;
}

NavPathStatus NavMesh::findPath(const Vec3& from, const Vec3& to, NavPath& out, NavDoorRule rule,
                                NavDoorway** cutAt) {
  // Set first, so each early return below reports Failed with no corners and no doorway, whatever
  // the caller's NavPath held before.
  out.status = NavPathStatus::Failed;
  out.corners.clear();
  if (cutAt) *cutAt = nullptr;
  if (!ensureMesh()) return out.status;
  // Carving can rebuild tiles and change polygon refs, so it has to come before the start polygon
  // is looked up.
  applyPendingCarves();
  Vec3 start, end;
  const dtPolyRef startRef = nearestPoly(from, locateExtents(), start);
  NavPathStatus status = NavPathStatus::Failed;
  NavDoorway* cut = nullptr;
  const int n = planPolys(startRef, start, to, rule, end, status, cut);
  if (n == 0) return out.status;
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {end.x, end.y, end.z};
  int count = 0;
  if (dtStatusFailed(runtime_->query()->findStraightPath(s, e, pathPolys_.data(), n, cornerBuffer_.data(),
                                                         cornerFlags_.data(), cornerPolys_.data(), &count,
                                                         kMaxCorners)))
    return out.status;
  for (int i = 0; i < count; ++i)
    out.corners.push_back({cornerBuffer_[i * 3], cornerBuffer_[i * 3 + 1], cornerBuffer_[i * 3 + 2]});
  out.status = status;
  if (cutAt) *cutAt = cut;
  return out.status;
}

bool NavMesh::reaches(const Vec3& from, const Vec3& to, NavDoorRule rule, const NavDoorway* alsoLocked) {
  if (!ensureMesh()) return false;
  applyPendingCarves();
  Vec3 start;
  const dtPolyRef startRef = nearestPoly(from, locateExtents(), start);
  return reachesFrom(startRef, start, to, rule, alsoLocked);
}

bool NavMesh::reachesFrom(unsigned int startRef, const Vec3& start, const Vec3& to, NavDoorRule rule,
                          const NavDoorway* alsoLocked) {
  if (!startRef || !runtime_->loaded()) return false;
  // The extra doorway is locked for this one search only: its polygons get their own flags back after it.
  const bool lockForSearch = locksForOneSearch(alsoLocked);
  if (lockForSearch) flagDoorway(*alsoLocked, true);
  const bool reached = searchReach(startRef, start, to, rule);
  if (lockForSearch) flagDoorway(*alsoLocked);
  return reached;
}

bool NavMesh::searchReach(unsigned int startRef, const Vec3& start, const Vec3& to, NavDoorRule rule) {
  Vec3 target;
  const dtPolyRef endRef = destinationPoly(to, target, rule, true);
  if (!endRef) return false;
  // Detour polygons are convex, so two points on the same one are joined by a straight walk and no
  // search is needed.
  if (endRef == startRef) return true;
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {target.x, target.y, target.z};
  int n = 0;
  const dtStatus st = runtime_->query()->findPath(startRef, endRef, s, e, runtime_->pathFilter(rule, true),
                                                  pathPolys_.data(), &n, kMaxPathPolys);
  // A partial result ends short of the target (walled off, or the search ran out of nodes); a path too long
  // for the buffer still reached it.
  return dtStatusSucceed(st) && n > 0 && !dtStatusDetail(st, DT_PARTIAL_RESULT);
}

std::optional<NavHit> NavMesh::samplePosition(const Vec3& point, float maxDistance) {
  // Written as a negated comparison so that NaN is turned away along with negative distances.
  if (!(maxDistance >= 0) || !ensureMesh()) return std::nullopt;
  applyPendingCarves();
  // Every area counts, whatever the walk filter includes.
  dtQueryFilter all;
  all.setIncludeFlags(0xffff);
  all.setExcludeFlags(0);
  const float p[3] = {point.x, point.y, point.z};
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  float out[3];
  dtPolyRef ref = 0;
  if (dtStatusFailed(runtime_->query()->findNearestPoly(p, ext, &all, &ref, out)) || !ref)
    return std::nullopt;
  const Vec3 hit{out[0], out[1], out[2]};
  const float d = distance(point, hit);
  // The search box reaches further at its corners than the distance allows: with maxDistance 1, a
  // hit 0.9 away along both x and z is inside the box but 1.27 m off, and is dropped.
  if (d > maxDistance) return std::nullopt;
  return NavHit{hit, d};
}

void NavMesh::registerAgent(NavAgent& agent) {
  dropDead(agents_);
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(&agent);
}

void NavMesh::registerDoorway(NavDoorway& doorway) {
  dropDead(doorways_);
  if (std::find(doorways_.begin(), doorways_.end(), &doorway) == doorways_.end())
    doorways_.emplace_back(&doorway);
  // Version 0 is never a mesh version, as counting starts at 1, so refreshDoorways() will look
  // this doorway up. The dirty flag makes it run even when the mesh itself stays the same.
  doorway.polys_.clear();
  doorway.polysVersion_ = 0;
  doorwaysDirty_ = true;
  markSurfacesChanged();
}

void NavMesh::unregisterDoorway(NavDoorway& doorway) {
  doorways_.erase(std::remove_if(doorways_.begin(), doorways_.end(),
                                 [&](const Ref<NavDoorway>& r) { return !r || r == &doorway; }),
                  doorways_.end());
  doorway.polys_.clear();
  doorway.polysVersion_ = 0;
  markSurfacesChanged();
}

// Looks up the polygons of doorways not yet stamped with the current version and writes their
// state into them. It returns at once when no doorway has joined and the version has not moved, so
// it can be called on every query.
void NavMesh::refreshDoorways() {
  if (!runtime_->loaded() || (!doorwaysDirty_ && doorwaysVersion_ == version_)) return;
  doorwaysDirty_ = false;
  doorwaysVersion_ = version_;
  dropDead(doorways_);
  const dtNavMesh* mesh = runtime_->mesh();
  dtQueryFilter all;
  all.setIncludeFlags(0xffff);
  all.setExcludeFlags(0);
  for (const auto& r : doorways_) {
    NavDoorway& d = *r.get();
    if (d.polysVersion_ == version_) continue;
    d.polysVersion_ = version_;
    d.polys_.clear();
    const NavDoorwayVolume v = d.worldVolume();
    Vec3 lo = v.corners[0], hi = v.corners[0];
    for (const Vec3& c : v.corners) {
      // The y values are unused here; the height of the query box comes from minY and maxY of the
      // volume.
      lo = {std::min(lo.x, c.x), 0, std::min(lo.z, c.z)};
      hi = {std::max(hi.x, c.x), 0, std::max(hi.z, c.z)};
    }
    const float centre[3] = {(lo.x + hi.x) * 0.5f, (v.minY + v.maxY) * 0.5f, (lo.z + hi.z) * 0.5f};
    const float half[3] = {(hi.x - lo.x) * 0.5f, (v.maxY - v.minY) * 0.5f, (hi.z - lo.z) * 0.5f};
    int n = 0;
    runtime_->query()->queryPolygons(centre, half, &all, doorwayQuery_.data(), &n, kMaxDoorwayQuery);
    for (int i = 0; i < n; ++i) {
      const dtMeshTile* tile = nullptr;
      const dtPoly* poly = nullptr;
      // All three doorway areas are accepted because flagDoorway() overwrites the area: a polygon
      // may already be marked closed or locked when it is looked up again on the same mesh.
      if (dtStatusFailed(mesh->getTileAndPolyByRef(doorwayQuery_[static_cast<size_t>(i)], &tile, &poly)) ||
          (poly->getArea() != kNavDoorwayArea && poly->getArea() != detail::NavRuntime::kClosedDoorwayArea &&
           poly->getArea() != detail::NavRuntime::kLockedDoorwayArea) ||
          poly->vertCount == 0)
        continue;
      Vec3 middle{0, 0, 0};
      for (int k = 0; k < poly->vertCount; ++k) {
        const float* p = &tile->verts[poly->verts[k] * 3];
        middle = middle + Vec3{p[0], p[1], p[2]};
      }
      middle = middle * (1.0f / static_cast<float>(poly->vertCount));
      // The query box is aligned to the axes, so around a turned doorway it also catches polygons
      // beside it. Those with their middle outside the volume are left out.
      if (v.contains(middle)) d.polys_.push_back(doorwayQuery_[static_cast<size_t>(i)]);
    }
    flagDoorway(d);
  }
}

void NavMesh::flagDoorway(const NavDoorway& doorway, bool asLocked) {
  using detail::NavRuntime;
  // The lock matters while the doorway is closed; an open one gets the plain doorway flags and
  // area even if it is locked. Flags and area are both written, and they must agree on the state.
  const bool locked = doorway.locked_ || asLocked;
  const unsigned short flags =
      NavRuntime::kWalkFlag | NavRuntime::kDoorwayFlag |
      (doorway.open_ ? 0 : NavRuntime::kClosedFlag | (locked ? NavRuntime::kLockedFlag : 0));
  const unsigned char area = doorway.open_ ? kNavDoorwayArea
                             : locked      ? NavRuntime::kLockedDoorwayArea
                                           : NavRuntime::kClosedDoorwayArea;
  dtNavMesh* mesh = runtime_->mesh();
  for (unsigned int ref : doorway.polys_) {
    mesh->setPolyFlags(ref, flags);
    mesh->setPolyArea(ref, area);
  }
}

NavDoorway* NavMesh::doorwayOf(unsigned int ref) {
  for (const auto& r : doorways_)
    if (NavDoorway* d = r.get(); d && std::find(d->polys_.begin(), d->polys_.end(), ref) != d->polys_.end())
      return d;
  return nullptr;
}

void NavMesh::doorwayChanged(NavDoorway& doorway) {
  // Refs from another version may name other polygons, so they are not written to.
  if (!runtime_->loaded() || doorway.polysVersion_ != version_) return;  // flagged when next found
  flagDoorway(doorway);
  dropDead(agents_);
  for (const auto& r : agents_)
    if (NavAgent* a = r.get()) a->doorwayChanged(doorway);
}

void NavMesh::doorwayLockChanged(NavDoorway& doorway) {
  if (runtime_->loaded() && doorway.polysVersion_ == version_) flagDoorway(doorway);
}

void NavMesh::registerObstacle(NavObstacle& obstacle) {
  dropDead(obstacles_);
  if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) == obstacles_.end())
    obstacles_.emplace_back(&obstacle);
  // Lets the next query carve the newcomer without waiting for the update pass.
  obstaclesChanged_ = true;
}

void NavMesh::unregisterObstacle(NavObstacle& obstacle) {
  // The carve is lifted while its handle is still known; the tiles themselves are brought up to
  // date by the next applyCarves().
  if (obstacle.carveHandle_) runtime_->removeCarve(obstacle.carveHandle_);
  obstacle.carveHandle_ = 0;
  obstaclesChanged_ = true;
  obstacles_.erase(std::remove_if(obstacles_.begin(), obstacles_.end(),
                                  [&](const Ref<NavObstacle>& r) { return !r || r == &obstacle; }),
                   obstacles_.end());
}

void NavMesh::recarveAll() {
  for (const auto& r : obstacles_)
    if (NavObstacle* o = r.get()) o->carveHandle_ = 0;
  applyCarves();
}

void NavMesh::applyObstacleChanges() {
  if (ensureMesh()) applyCarves();
}

void NavMesh::applyPendingCarves() {
  if (obstaclesChanged_) applyCarves();
}

void NavMesh::applyCarves() {
  if (!runtime_->loaded()) return;
  // Reset after the test for a mesh, so changes made while there is none stay pending.
  obstaclesChanged_ = false;
  dropDead(obstacles_);
  for (const auto& r : obstacles_) {
    NavObstacle& o = *r.get();
    const detail::NavCarveShape shape = o.worldShape(settings_.agentRadius, settings_.maxClimb);
    if (o.carveHandle_ && sameCarve(shape, o.carved_)) continue;
    if (o.carveHandle_) runtime_->removeCarve(o.carveHandle_);
    o.carveHandle_ = 0;
    // Stored even if the shape turns out not to fit. The handle then stays 0, so the shape is
    // tested again on the next pass and starts carving once it fits.
    o.carved_ = shape;
    std::string problem;
    if (!navCarveFits(shape, grid_, settings_, problem)) {
      // An obstacle that cannot carve comes through here on each pass; warnedCarve_ holds it to
      // one log line. Lying off the grid gives no problem text and is not logged.
      if (!problem.empty() && !o.warnedCarve_)
        Log::error("Navigation obstacle " + o.gameObject().path() + ": NavObstacle." + problem +
                   "; it does not carve");
      o.warnedCarve_ = o.warnedCarve_ || !problem.empty();
      continue;
    }
    o.carveHandle_ = runtime_->addCarve(shape);
  }
  // Rebuilt tiles get new polygon refs, so the version rises and the doorways are found and
  // flagged again before a search runs.
  if (runtime_->update()) {
    ++version_;
    refreshDoorways();
  }
}

void NavMesh::stepAgents(float dt) {
  dropDead(agents_);
  // Index loop: an agent's step may not add agents, but stays safe if a list change ever happens.
  for (size_t i = 0; i < agents_.size(); ++i)
    if (NavAgent* a = agents_[i].get(); a && a->isActiveAndEnabled()) a->step(dt);
}

void NavMesh::preUpdate() {
  if (!ensureMesh()) return;
  // Runs the full pass rather than the pending one, since a moved obstacle does not set a flag. It
  // comes before the agents so that they step on the carved mesh.
  applyCarves();
  const float dt = Time::deltaTime();
  if (dt > 0) stepAgents(dt);
}

void NavMesh::sceneUnloaded() {
  // Forgetting the failures lets the next scene try, and report, the same inputs afresh.
  failedKey_ = 0;
  failedProblem_.clear();
  dropDead(agents_);
  dropDead(obstacles_);
  dropDead(doorways_);
  clear();
  // Doorways that leave during the unload mark the surfaces as changed; resetting the flag last
  // avoids a rebuild for a scene that is gone.
  surfacesDirty_ = false;
}

void NavMesh::sceneBuilt(Scene&) { buildFromScene(); }

}  // namespace nw
