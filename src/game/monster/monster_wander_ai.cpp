/*
 * Alternates a random wait with a walk to a random navigable point. The start step binds the agent
 * and animator and draws the first wait; after that every update runs the step of the current
 * state, and that step switches to the other state when its wait or walk is over.
 */
#include "src/game/monster/monster_wander_ai.h"

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"

namespace nw::game {

void MonsterWanderAI::start() {
  navAgent_ = getComponent<NavAgent>();
  animator_ = getComponent<Animator>();
  if (NavAgent* agent = navAgent_.get()) {
    agent->updateRotation = true;
    agent->stoppingDistance = kStoppingDistance;
  }
  drawWait();
  currentState_ = PatrolState::Idle;
}

void MonsterWanderAI::drawWait() { waitTimer_ = Random::range(minWaitTime, maxWaitTime); }

void MonsterWanderAI::update() {
  if (currentState_ == PatrolState::Moving) {
    movingStep();
    // Follows the branch taken, not the state after the step: on the frame a walk ends this still
    // writes false, and the next update writes true.
    if (Animator* a = animator_.get()) a->setBool("idle", false);
  } else {
    idleStep();
    if (Animator* a = animator_.get()) a->setBool("idle", true);
  }
}

void MonsterWanderAI::idleStep() {
  waitTimer_ -= Time::deltaTime();
  if (waitTimer_ > 0) return;
  const Vec3 target = GetRandomPointOnNavMesh(transform().position(), wanderRadius, targetAttempts);
  // The origin means no point was found: stay idle and wait again instead of walking to the
  // world's centre.
  if (target == Vec3{0, 0, 0}) {
    drawWait();
    return;
  }
  if (NavAgent* agent = navAgent_.get()) agent->setDestination(target);
  currentState_ = PatrolState::Moving;
}

void MonsterWanderAI::movingStep() {
  const NavAgent* agent = navAgent_.get();
  // While the path is pending, the remaining distance does not yet describe the new walk and could
  // end it at once.
  if (!agent || agent->pathPending()) return;
  if (agent->remainingDistance() <= agent->stoppingDistance) {
    drawWait();
    currentState_ = PatrolState::Idle;
  }
}

Vec3 MonsterWanderAI::GetRandomPointOnNavMesh(const Vec3& center, float radius, int attempts) const {
  for (int i = 0; i < attempts; ++i) {
    Vec3 candidate = center + Random::insideUnitSphere() * radius;
    // Flattening can bring the point closer: with radius 10, an offset of (3, 8, 0) gives a target
    // only 3 m away.
    candidate.y = center.y;
    if (auto hit = NavMesh::get().samplePosition(candidate, kSampleDistance)) return hit->position;
  }
  return {0, 0, 0};
}

}  // namespace nw::game
