#include "engine/nav/nav_agent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_runtime.h"
#include "engine/scene/transform.h"

namespace nw {
namespace detail {
struct NavAgentState {
  static constexpr int kMaxCorners = 16;
  dtPathCorridor corridor;
  float cornerVerts[kMaxCorners * 3];
  unsigned char cornerFlags[kMaxCorners];
  dtPolyRef cornerPolys[kMaxCorners];
  /// The corners the last measure of the path found, for pathCorners().
  Vec3 pathCorners[kMaxCorners];
  int pathCornerCount = 0;
  /// The corridor's polygons after its first, while it is moved on to its second.
  std::vector<dtPolyRef> rest;
};
}  // namespace detail

namespace {
// Corners nearer than this are passed (the corridor drops them itself below 1 cm).
constexpr float kArriveTolerance = 0.011f;
// Corners one step may pass; more would only matter at speeds far above walking.
constexpr int kMaxCornersPerStep = 4;
/// A step that was to move the agent this far (m) and moved it less has stalled.
constexpr float kStallDistance = 1e-4f;
/// A point this near a polygon (m, across) lies on its edge.
constexpr float kOnEdge = 1e-3f;
constexpr float kMovedTolerance = 1e-3f;

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

float horizontalDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

NavAgent::NavAgent() : state_(std::make_unique<detail::NavAgentState>()) {
  state_->corridor.init(NavMesh::kMaxPathPolys);
  state_->rest.resize(NavMesh::kMaxPathPolys);
}

NavAgent::~NavAgent() = default;

void NavAgent::onEnable() {
  located_ = false;
  NavMesh::get().registerAgent(*this);
}

void NavAgent::onDisable() {
  resetPath();
  pathPending_ = false;
  located_ = false;
}

bool NavAgent::locate() {
  NavMesh& mesh = NavMesh::get();
  located_ = false;
  Vec3 nearest;
  const Vec3 at = transform().position() - Vec3{0, baseOffset, 0};
  const dtPolyRef ref = mesh.nearestPoly(at, mesh.locateExtents(), nearest);
  meshVersion_ = mesh.version();
  if (!ref) return false;
  state_->corridor.reset(ref, &nearest.x);
  located_ = true;
  writePosition(nearest);
  return true;
}

bool NavAgent::sync() {
  NavMesh& mesh = NavMesh::get();
  if (!mesh.ensureMesh()) {
    located_ = false;
    return false;
  }
  mesh.applyPendingCarves();
  const bool moved = located_ && distance(transform().position(), lastWritten_) > kMovedTolerance;
  if (located_ && !moved && meshVersion_ == mesh.version() && !leaveDoorway_ && !replan_) return true;
  if (located_ && !moved) {
    // The mesh changed under the agent (its polygons may be gone), or a doorway closed around it, or its path
    // crosses a doorway that changed: find its place again from where it is.
    // Where it stands is where it was written, at the surface's height (the corridor's own point keeps the
    // height it started a move at: halfway up a flight it lies at the flight's foot, under the flight,
    // and its nearest polygon there may be one the agent never stood on).
    const Vec3 at = lastWritten_ - Vec3{0, baseOffset, 0};
    Vec3 nearest;
    const dtPolyRef ref = mesh.nearestPoly(at, mesh.locateExtents(), nearest);
    meshVersion_ = mesh.version();
    leaveDoorway_ = replan_ = false;
    if (!ref) {
      located_ = false;
      resetPath();
      return false;
    }
    state_->corridor.reset(ref, &nearest.x);
    if (horizontalDistance(at, nearest) > kMovedTolerance || std::fabs(at.y - nearest.y) > kMovedTolerance)
      writePosition(nearest);
  } else if (!locate()) {
    resetPath();
    return false;
  }
  leaveDoorway_ = replan_ = false;
  if (hasPath_ || pathPending_) plan();
  return true;
}

void NavAgent::doorwayChanged(const NavDoorway& doorway) {
  if (!located_) return;
  const std::vector<unsigned int>& polys = doorway.polys_;
  auto inside = [&](dtPolyRef ref) { return std::find(polys.begin(), polys.end(), ref) != polys.end(); };
  const dtPathCorridor& c = state_->corridor;
  if (!doorway.isOpen() && inside(c.getFirstPoly())) leaveDoorway_ = true;
  if (!hasPath_) return;
  if (pathStatus_ == NavPathStatus::Cut && cutAt_.get() == &doorway) {
    replan_ = true;
  } else if (pathStatus_ == NavPathStatus::Partial && doorRule == NavDoorRule::StopAtClosed) {
    replan_ = true;
  } else {
    for (int i = 0; i < c.getPathCount() && !replan_; ++i) replan_ = inside(c.getPath()[i]);
  }
}

bool NavAgent::pathPasses(const NavDoorway& doorway) const {
  if (!located_ || !hasPath_) return false;
  if (cutAt() == &doorway) return true;
  const std::vector<unsigned int>& polys = doorway.polys_;
  const dtPathCorridor& c = state_->corridor;
  for (int i = 0; i < c.getPathCount(); ++i)
    if (std::find(polys.begin(), polys.end(), c.getPath()[i]) != polys.end()) return true;
  return false;
}

bool NavAgent::plan() {
  NavMesh& mesh = NavMesh::get();
  dtPathCorridor& c = state_->corridor;
  pathPending_ = false;
  Vec3 end;
  NavPathStatus status = NavPathStatus::Failed;
  NavDoorway* cut = nullptr;
  const int n = mesh.planPolys(c.getFirstPoly(), toVec(c.getPos()), requested_, doorRule, end, status, cut,
                               alsoLocked_.get());
  meshVersion_ = mesh.version();
  cutAt_ = cut;
  if (n == 0) {
    hasPath_ = false;
    pathStatus_ = NavPathStatus::Failed;
    remaining_ = 0;
    currentSpeed_ = 0;
    velocity_ = {};
    c.reset(c.getFirstPoly(), c.getPos());
    return false;
  }
  c.setCorridor(&end.x, mesh.pathPolys(), n);
  destination_ = end;
  hasPath_ = true;
  pathStatus_ = status;
  updateRemaining();
  return true;
}

bool NavAgent::setDestination(const Vec3& target, const NavDoorway* alsoLocked) {
  if (!isActiveAndEnabled()) return false;
  requested_ = target;
  alsoLocked_ = alsoLocked;
  hasPath_ = false;
  pathPending_ = false;
  if (!NavMesh::get().ensureMesh()) {
    pathPending_ = true;
    return true;
  }
  if (!sync()) return false;
  return plan();
}

std::span<const Vec3> NavAgent::pathCorners() const {
  if (!hasPath_) return {};
  return {state_->pathCorners, static_cast<size_t>(state_->pathCornerCount)};
}

float NavAgent::remainingDistance() const {
  if (pathPending_) return std::numeric_limits<float>::infinity();
  return hasPath_ ? remaining_ : 0.0f;
}

void NavAgent::resetPath() {
  hasPath_ = false;
  remaining_ = 0;
  currentSpeed_ = 0;
  velocity_ = {};
  if (located_) {
    dtPathCorridor& c = state_->corridor;
    c.reset(c.getFirstPoly(), c.getPos());
  }
}

void NavAgent::arrive() { resetPath(); }

void NavAgent::updateRemaining() {
  NavMesh& mesh = NavMesh::get();
  detail::NavAgentState& s = *state_;
  const int n =
      s.corridor.findCorners(s.cornerVerts, s.cornerFlags, s.cornerPolys, detail::NavAgentState::kMaxCorners,
                             mesh.runtime_->query(), mesh.runtime_->filter());
  Vec3 from = toVec(s.corridor.getPos());
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    const Vec3 corner = toVec(&s.cornerVerts[i * 3]);
    s.pathCorners[i] = corner;
    sum += distance(from, corner);
    from = corner;
  }
  s.pathCornerCount = n;
  if (n == 0 || !(s.cornerFlags[n - 1] & DT_STRAIGHTPATH_END))
    sum += distance(from, toVec(s.corridor.getTarget()));
  remaining_ = sum;
}

void NavAgent::writePosition(const Vec3& onMesh) {
  transform().setPosition(onMesh + Vec3{0, baseOffset, 0});
  lastWritten_ = transform().position();
}

Vec3 NavAgent::onSurface() const {
  NavMesh& mesh = NavMesh::get();
  const dtPathCorridor& c = state_->corridor;
  Vec3 at = toVec(c.getPos());
  // The closest point rather than the height under the point: an agent kept a radius from a wall walks on
  // its polygon's very edge, where the height under it is not found.
  float onPoly[3];
  if (dtStatusSucceed(
          mesh.runtime_->query()->closestPointOnPoly(c.getFirstPoly(), c.getPos(), onPoly, nullptr)))
    at.y = onPoly[1];
  return at;
}

void NavAgent::move(const Vec3& offset) {
  if (!isActiveAndEnabled() || !sync()) return;
  NavMesh& mesh = NavMesh::get();
  dtPathCorridor& c = state_->corridor;
  const Vec3 target = toVec(c.getPos()) + Vec3{offset.x, 0, offset.z};
  c.movePosition(&target.x, mesh.runtime_->query(), mesh.runtime_->filter());
  writePosition(onSurface());
  if (hasPath_) updateRemaining();
}

bool NavAgent::warp(const Vec3& position) {
  if (!isActiveAndEnabled()) return false;
  NavMesh& mesh = NavMesh::get();
  if (!mesh.ensureMesh()) return false;
  mesh.applyPendingCarves();
  Vec3 nearest;
  const dtPolyRef ref = mesh.nearestPoly(position, mesh.locateExtents(), nearest);
  if (!ref) return false;
  state_->corridor.reset(ref, &nearest.x);
  located_ = true;
  meshVersion_ = mesh.version();
  pathPending_ = false;
  resetPath();
  writePosition(nearest);
  return true;
}

bool NavAgent::canReach(const Vec3& target, const NavDoorway* alsoLocked) {
  if (!isActiveAndEnabled() || !sync()) return false;
  const dtPathCorridor& c = state_->corridor;
  return NavMesh::get().reachesFrom(c.getFirstPoly(), toVec(c.getPos()), target, doorRule, alsoLocked);
}

bool NavAgent::isOnNavMesh() { return isActiveAndEnabled() && sync(); }

void NavAgent::step(float dt) {
  if (!sync()) return;
  if (pathPending_) plan();
  if (!hasPath_) return;
  NavMesh& mesh = NavMesh::get();
  detail::NavAgentState& s = *state_;
  dtNavMeshQuery* q = mesh.runtime_->query();
  const dtQueryFilter* f = mesh.runtime_->filter();

  const float left = remaining_ - std::max(stoppingDistance, 0.0f);
  if (left <= kArriveTolerance) {
    arrive();
    return;
  }
  // Brake so as to come to rest where the path ends.
  const float brake = std::sqrt(2.0f * std::max(acceleration, 0.0f) * left);
  currentSpeed_ = std::min({currentSpeed_ + std::max(acceleration, 0.0f) * dt, std::max(speed, 0.0f), brake});
  const float budget = std::min(currentSpeed_ * dt, left);

  const Vec3 start = toVec(s.corridor.getPos());
  auto advance = [&](float along) {
    for (int i = 0; i < kMaxCornersPerStep && along > 1e-6f; ++i) {
      // The straight path begins with the agent's own point, which the corridor drops: ask for three.
      const int n = s.corridor.findCorners(s.cornerVerts, s.cornerFlags, s.cornerPolys, 3, q, f);
      if (n == 0) break;
      const Vec3 pos = toVec(s.corridor.getPos());
      const Vec3 corner = toVec(s.cornerVerts);
      const float len = horizontalDistance(pos, corner);
      Vec3 target = corner;
      if (len > along) {
        target = pos + (corner - pos) * (along / len);
        along = 0;
      } else {
        along -= len;
      }
      s.corridor.movePosition(&target.x, q, f);
    }
  };
  advance(budget);
  // Walking exactly along the edge between the corridor's first two polygons (a tile's border can run along
  // a wall), a move never crosses into the second one and the agent would stand there with its path. On
  // that edge it stands in the second polygon as well: the corridor starts there and the move goes on.
  if (budget > kStallDistance && horizontalDistance(toVec(s.corridor.getPos()), start) < kStallDistance &&
      s.corridor.getPathCount() >= 2) {
    const dtPolyRef next = s.corridor.getPath()[1];
    float onNext[3];
    // Only onto a polygon a move may enter: a doorway that closed in front of the agent stops it for good.
    if (q->isValidPolyRef(next, f) &&
        dtStatusSucceed(q->closestPointOnPoly(next, s.corridor.getPos(), onNext, nullptr)) &&
        horizontalDistance(toVec(onNext), start) < kOnEdge) {
      const int count = s.corridor.getPathCount() - 1;
      std::copy_n(s.corridor.getPath() + 1, count, s.rest.data());
      const Vec3 target = toVec(s.corridor.getTarget());
      s.corridor.reset(next, onNext);
      s.corridor.setCorridor(&target.x, s.rest.data(), count);
      advance(budget);
    }
  }
  const Vec3 now = toVec(s.corridor.getPos());
  velocity_ = (now - start) * (1.0f / dt);
  writePosition(onSurface());

  if (updateRotation && std::hypot(velocity_.x, velocity_.z) > 1e-3f) {
    const float targetYaw = std::atan2(velocity_.x, velocity_.z) * kRad2Deg;
    const float yaw = transform().eulerAngles().y;
    const float turn = std::max(angularSpeed, 0.0f) * dt;
    transform().setRotation(
        Quaternion::euler(0, yaw + std::clamp(deltaAngle(yaw, targetYaw), -turn, turn), 0));
  }

  updateRemaining();
  if (remaining_ - std::max(stoppingDistance, 0.0f) <= kArriveTolerance) arrive();
}

}  // namespace nw
