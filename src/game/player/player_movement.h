#pragma once
// The first-person walker: the joystick moves the body through its navigation agent (so it keeps to the
// walkable mesh and cannot pass a closed door), walking bobs the head and every stride asks for a
// footstep. Die() turns the head into a falling body and hands over to the level flow.

#include "engine/core/math.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {

class PlayerMovement : public Behaviour {
 public:
  NW_COMPONENT(PlayerMovement)
  static PlayerMovement* Instance();

  /// Walking speed at full joystick deflection, m/s (doubled by the speed-up booster).
  static constexpr float kWalkSpeed = 4.0f;

  /// The head, which carries the view: box colliders among its children (off during play) and a rigid
  /// body on it (kinematic, without gravity, during play).
  Ref<Transform> head;
  /// While set the player neither moves nor bobs (the scripted greeting holds it).
  bool blockInput = false;

  template <class V>
  void reflect(V& v) {
    v("head", head);
    v("blockInput", blockInput);
  }

  void awake() override;
  void update() override;
  void lateUpdate() override;

  /// The player is killed.
  void Die();
  /// Whether Die() has been called in this level.
  bool isDead() const { return dead_; }
  /// Head back at rest; the bob starts afresh.
  void ResetHeadTilt();

  // Read by tests.
  float stepLength() const { return speed; }
  Vec2 input() const { return m_Input; }

 private:
  Vec3 initHeadPosition{};
  float tiltParam = 0;  // m walked since the bob was reset
  float curTiltX = 0;
  float curTiltY = 0;
  float tiltPeriod = 1;  // stride length, m
  float maxTiltX = 0.05f;
  float maxTiltY = 0.05f;
  float tiltSpeed = 0;  // length of this frame's movement
  int prevStepN = 0;
  Vec2 m_Input{};
  float speed = 0;  // this frame's step length, m
  Ref<NavAgent> m_Agent;
  bool dead_ = false;
};

}  // namespace nw::game
