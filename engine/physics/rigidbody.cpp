/*
 * Passes velocity calls to the physics world through a handle taken on enable and cleared on
 * disable; the destructor removes a body that is still registered.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"

namespace nw {

Rigidbody::~Rigidbody() {
  if (body_) PhysicsWorld::get().removeRigidbody(body_);
}

Vec3 Rigidbody::velocity() const { return PhysicsWorld::get().velocity(body_); }
void Rigidbody::setVelocity(const Vec3& v) { PhysicsWorld::get().setVelocity(body_, v); }

void Rigidbody::onEnable() { body_ = PhysicsWorld::get().addRigidbody(*this); }

void Rigidbody::onDisable() {
  PhysicsWorld::get().removeRigidbody(body_);
  body_ = {};
}

}  // namespace nw
