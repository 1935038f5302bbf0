#pragma once
// A simple wanderer for any character with a navigation agent: it waits a random time, walks to a random
// reachable point around where it stands, and waits again. No senses, no doors; it drives only its agent and
// the animator's bool "idle".

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

enum class PatrolState { Idle = 0, Moving = 1 };

class MonsterWanderAI : public Behaviour {
 public:
  NW_COMPONENT(MonsterWanderAI)
  /// The agent stops this close to its target, m.
  static constexpr float kStoppingDistance = 0.1f;
  /// A drawn point finds the mesh within this distance of it, m.
  static constexpr float kSampleDistance = 1.0f;

  /// Radius of the sphere targets are drawn in, m.
  float wanderRadius = 10;
  /// Shortest and longest wait between walks, s.
  float minWaitTime = 2;
  float maxWaitTime = 5;
  /// Draws per search for a navigable target.
  int targetAttempts = 10;

  template <class V>
  void reflect(V& v) {
    v("wanderRadius", wanderRadius);
    v("minWaitTime", minWaitTime);
    v("maxWaitTime", maxWaitTime);
    v("targetAttempts", targetAttempts);
  }

  void start() override;
  void update() override;

  /// A point on the mesh within 1 m of a random point of the sphere around `center` (kept at `center`'s
  /// height), trying `attempts` times; the origin when every attempt fails. A point found exactly at the
  /// origin therefore reads as a failure too.
  Vec3 GetRandomPointOnNavMesh(const Vec3& center, float radius, int attempts) const;

  // Read by tests.
  PatrolState currentState() const { return currentState_; }
  float waitTimer() const { return waitTimer_; }

 private:
  void drawWait();
  void idleStep();
  void movingStep();

  Ref<NavAgent> navAgent_;
  Ref<Animator> animator_;
  PatrolState currentState_ = PatrolState::Idle;
  float waitTimer_ = 0;
};

}  // namespace nw::game
