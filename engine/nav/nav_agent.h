#pragma once
// A walker on the navigation mesh. It follows a path to its destination at its speed (speeding up and
// braking with its acceleration, turning with its angular speed), or is pushed by relative moves that slide
// along the mesh's edges and never leave it. Movement along a path happens in the frame loop, in scaled
// time: nothing moves while the time scale is 0. The agent's object position is its point on the mesh
// raised by baseOffset.
//
// An agent keeps its path across obstacle changes: when the mesh changes under it, it plans again from where
// it stands. A destination that cannot be reached gives a partial path to the reachable point nearest it;
// arriving there ends the path like any arrival (hasPath() false) while pathStatus() stays Partial.
//
// Doorways (NavDoorway): `doorRule` says how the agent's paths treat closed ones. With CutAtClosed the path
// goes around closed doorways where it can, and otherwise ends in front of the first closed doorway on the
// way (pathStatus() Cut, cutAt() that doorway); arriving there ends the path like any arrival. Whatever the
// rule, the agent never walks or is pushed into a closed doorway; one that closes around it puts it back on
// the nearest surface outside. A doorway that opens or closes makes the agent plan again only when its path
// passes through it, was cut at it, or (StopAtClosed) ends short of its target.

#include <memory>
#include <span>

#include "engine/core/math.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_types.h"
#include "engine/scene/component_types.h"

namespace nw {

namespace detail {
struct NavAgentState;
}

class NavAgent : public Behaviour {
 public:
  NW_COMPONENT(NavAgent)
  NavAgent();
  ~NavAgent() override;

  /// Top speed along a path, m/s.
  float speed = 3.5f;
  /// Speeding up and braking, m/s².
  float acceleration = 8.0f;
  /// Turning towards the motion, degrees/s.
  float angularSpeed = 120.0f;
  /// The path ends this far (m, along the path) from its end point.
  float stoppingDistance = 0.0f;
  /// Whether the agent turns its object towards its direction of motion (about the vertical only).
  bool updateRotation = true;
  /// Height of the object's position above the agent's point on the mesh, m.
  float baseOffset = 0.0f;
  /// How the agent's paths treat closed doorways.
  NavDoorRule doorRule = NavDoorRule::StopAtClosed;

  template <class V>
  void reflect(V& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("angularSpeed", angularSpeed);
    v("stoppingDistance", stoppingDistance);
    v("updateRotation", updateRotation);
    v("baseOffset", baseOffset);
    v("doorRule", doorRule);
  }

  void onEnable() override;
  void onDisable() override;

  /// Plans a path to `target` (or to the reachable point nearest it). False, with no path, when the agent is
  /// disabled or off the mesh, or no mesh lies within the destination search radius of `target`. The paths
  /// to this destination plan `alsoLocked` as locked while it is closed, as canReach does.
  bool setDestination(const Vec3& target, const NavDoorway* alsoLocked = nullptr);
  /// The point the current (or last) destination was found at on the mesh.
  Vec3 destination() const { return destination_; }
  /// The point the current (or last) setDestination asked for, before the mesh was searched.
  Vec3 requestedDestination() const { return requested_; }
  /// The corners of the current path after the agent's own point, up to the next 16 of them (the path's end
  /// point last when it is among them), as the last step left them; empty without a path.
  std::span<const Vec3> pathCorners() const;
  bool hasPath() const { return hasPath_; }
  /// True while a requested path waits for the mesh (a destination set before the mesh was built).
  bool pathPending() const { return pathPending_; }
  /// Whether the current (or last) path reaches its destination.
  NavPathStatus pathStatus() const { return pathStatus_; }
  /// The closed doorway the current (or last) path was cut at; null unless pathStatus() is Cut.
  NavDoorway* cutAt() const { return pathStatus_ == NavPathStatus::Cut ? cutAt_.get() : nullptr; }
  /// True while the agent has a path that leads through `doorway`: one of the path's polygons is the
  /// doorway's, or the path was cut at it. Allocates nothing.
  bool pathPasses(const NavDoorway& doorway) const;
  /// Length along the path left to walk, m: 0 without a path, infinite while a path is pending.
  float remainingDistance() const;
  /// Drops the path; the agent stops where it is.
  void resetPath();
  /// Moves by `offset` (its vertical part is dropped: the agent keeps to the mesh's surface), sliding along
  /// the mesh's edges and stopping at them. An agent with a path keeps it and walks on from the new point.
  void move(const Vec3& offset);
  /// Puts the agent on the mesh at the point nearest `position`, dropping its path; false (and it stays)
  /// when no mesh is near.
  bool warp(const Vec3& position);
  /// Whether the agent, by its doorRule, can walk from where it stands to `target` without passing a locked
  /// doorway, `alsoLocked` counted as one while it is closed (NavMesh::reaches). False when it is disabled or
  /// off the mesh. Allocates nothing.
  bool canReach(const Vec3& target, const NavDoorway* alsoLocked = nullptr);
  /// True when the agent stands on the current mesh.
  bool isOnNavMesh();
  /// Current velocity along the path, m/s (zero when pushed by relative moves only).
  Vec3 velocity() const { return velocity_; }

 private:
  friend class NavMesh;
  /// Finds the agent's polygon from its object position; false when no mesh is near.
  bool locate();
  /// Keeps the agent in step with its object and the mesh: re-locates after the mesh or the object moved,
  /// plans again where the mesh changed.
  bool sync();
  bool plan();
  void step(float dt);
  void writePosition(const Vec3& onMesh);
  /// The corridor's point at the height of the surface under it: a move keeps the height it started at, which
  /// on a flight of stairs lags behind the steps.
  Vec3 onSurface() const;
  void arrive();
  void updateRemaining();
  /// Called by the mesh when `doorway` opened or closed: marks what must be done at the next sync.
  void doorwayChanged(const NavDoorway& doorway);

  std::unique_ptr<detail::NavAgentState> state_;
  Vec3 destination_{};
  Vec3 requested_{};
  Vec3 lastWritten_{};
  Vec3 velocity_{};
  float currentSpeed_ = 0;
  float remaining_ = 0;
  uint64_t meshVersion_ = 0;
  Ref<NavDoorway> cutAt_;
  /// The doorway the paths to the current destination take for locked while it is closed.
  Ref<const NavDoorway> alsoLocked_;
  /// Set by doorway changes: step out of a doorway that closed around the agent; plan the path again.
  bool leaveDoorway_ = false;
  bool replan_ = false;
  bool located_ = false;
  bool hasPath_ = false;
  bool pathPending_ = false;
  NavPathStatus pathStatus_ = NavPathStatus::Failed;
};

}  // namespace nw
