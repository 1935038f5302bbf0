/*
 * Forwards the static query and placement calls to the one physics world, and registers the
 * physics components by name for scene files.
 */
#include "engine/physics/physics.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace nw {

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t layerMask) {
  return PhysicsWorld::get().raycast(origin, direction, maxDistance, layerMask);
}

// Also moves static colliders, which the sync before a step or ray leaves where they were placed.
void Physics::syncTransforms() { PhysicsWorld::get().syncTransforms(); }

void registerPhysicsComponents() {
  registerComponentType<BoxCollider>("BoxCollider");
  registerComponentType<Rigidbody>("Rigidbody");
  registerComponentType<CharacterController>("CharacterController");
}

}  // namespace nw
