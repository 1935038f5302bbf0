/*
 * Derives velocity from the change in world position between two late updates; enabling discards
 * the old sample, so time spent disabled gives no jump.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/clock.h"
#include "engine/scene/transform.h"

namespace nw {

void CharacterController::onEnable() {
  measured_ = false;
  velocity_ = {};
}

void CharacterController::lateUpdate() {
  const Vec3 now = transform().position();
  const float dt = Time::deltaTime();
  if (measured_ && dt > 0)
    velocity_ = (now - last_) / dt;
  else
    velocity_ = {};
  last_ = now;
  measured_ = true;
}

}  // namespace nw
