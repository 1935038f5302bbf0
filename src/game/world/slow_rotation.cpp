/*
 * Reads pitch and roll once in start(), then rewrites all three angles each update(), adding to
 * the yaw the object currently has.
 */
#include "src/game/world/slow_rotation.h"

#include "engine/core/clock.h"
#include "engine/scene/transform.h"

namespace nw::game {

void SlowRotation::start() {
  const Vec3 e = transform().localEulerAngles();
  x = e.x;
  z = e.z;
}

void SlowRotation::update() {
  const float yaw = transform().localEulerAngles().y + speed * Time::deltaTime();
  transform().setLocalEulerAngles({x, yaw, z});
}

}  // namespace nw::game
