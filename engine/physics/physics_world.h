#pragma once
// The physics world: it owns the Bullet objects behind every enabled collider and rigid body and runs the
// fixed step. Components hold BodyId handles; a handle whose body was removed reads as stale.
//
// One fixed step, driven by the frame loop (none while the time scale is 0):
// 1. structure: colliders enabled since the last step find their attached rigid body and are placed; rigid
//    bodies whose kind changed (kinematic or dynamic) or whose colliders changed are rebuilt;
// 2. sync: every collider attached to a rigid body is moved to its transform; a dynamic body moved by hand
//    is placed where its transform is;
// 3. dynamic bodies (only when there are any) are simulated and their transforms written back;
// 4. trigger contacts: the broadphase pairs of a trigger volume with another collider (at least one side
//    attached to a rigid body) are tested box against box, compared with the previous step's set, and
//    onTriggerExit / onTriggerEnter are delivered after the step, exits first, to the enabled behaviours on
//    both colliders' objects.
// Removing a collider (disabled, deactivated, destroyed) drops its contacts without exit events; events of
// the same step that name it are not delivered.
//
// Bullet objects: every collider is a collision object in one discrete dynamics world (static, or kinematic
// when attached to a rigid body); a dynamic rigid body adds one simulated body whose compound shape copies
// its solid colliders. Static colliders live in a broadphase tree of their own, built in one pass when a
// level's colliders arrive together, and meet moving ones only (level_broadphase.h), so loading and a step
// cost what the moving colliders touch, not what the level holds.

#include <cstddef>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/physics/body_id.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"

namespace nw {

class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
 public:
  /// The one physics world, created and added to the frame loop on first use.
  static PhysicsWorld& get();
  ~PhysicsWorld() override;

  BodyId addCollider(Collider& collider);
  void removeCollider(BodyId id);
  BodyId addRigidbody(Rigidbody& body);
  void removeRigidbody(BodyId id);

  /// The collider behind a live handle; null for an empty or stale one.
  Collider* collider(BodyId id) const;
  /// The rigid body behind a live handle; null for an empty or stale one.
  Rigidbody* rigidbody(BodyId id) const;
  /// The rigid body a live collider moves with; null when it is static.
  Rigidbody* attachedRigidbody(BodyId collider) const;

  Vec3 velocity(BodyId rigidbody) const;
  void setVelocity(BodyId rigidbody, const Vec3& v);

  /// One fixed step of `dt` seconds (see above).
  void step(float dt);
  /// Steps 1 and 2 of the fixed step: the Bullet objects match the transforms afterwards.
  void syncTransforms();
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    uint32_t layerMask);

  /// Trigger contacts that currently overlap.
  size_t contactCount() const;
  /// Enabled colliders in the world.
  size_t colliderCount() const;

  void fixedStep() override;

 private:
  PhysicsWorld();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace nw
