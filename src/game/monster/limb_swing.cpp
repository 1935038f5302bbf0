/*
 * Swings limbs around rest rotations recorded at wake, with the two groups turning in opposite
 * directions. The angle follows the animator's normalized time, so the swing keeps pace with the
 * clip.
 */
#include "src/game/monster/limb_swing.h"

#include <cmath>
#include <numbers>

namespace nw::game {

namespace {

void record(const std::vector<Ref<Transform>>& limbs, std::vector<Quaternion>& rest) {
  rest.clear();
  for (const Ref<Transform>& limb : limbs) {
    const Transform* t = limb.get();
    // An empty entry keeps the indices matched with the limbs.
    rest.push_back(t ? t->localRotation() : Quaternion::identity());
  }
}

void turn(const std::vector<Ref<Transform>>& limbs, const std::vector<Quaternion>& rest, float angle) {
  // Turning from the rest rotation keeps angles from adding up over frames.
  for (size_t i = 0; i < limbs.size() && i < rest.size(); ++i)
    if (Transform* t = limbs[i].get()) t->setLocalRotation(rest[i] * Quaternion::angleAxis(angle, {1, 0, 0}));
}

}  // namespace

void LimbSwing::awake() {
  record(forward, restForward_);
  record(backward, restBackward_);
}

void LimbSwing::lateUpdate() {
  const Animator* a = animator.get();
  const bool walking = a && a->getBool(parameter) == swingWhile;
  // A quarter cycle gives the full amplitude, a half cycle 0. Otherwise limbs return to rest.
  pose(walking ? amplitude * std::sin(2.0f * std::numbers::pi_v<float> * a->normalizedTime()) : 0.0f);
}

void LimbSwing::pose(float angle) {
  // Positive x turns the limb's lower end backwards (the +z side rises), so forward limbs take -angle.
  turn(forward, restForward_, -angle);
  turn(backward, restBackward_, angle);
}

}  // namespace nw::game
