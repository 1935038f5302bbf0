#pragma once
// Colliders give an object a shape in the physics world. A collider moves with the rigid body on its own
// object or on its nearest ancestor (its attached rigid body); without one it is static. A trigger collider
// reports overlaps instead of blocking.

#include "engine/core/math.h"
#include "engine/physics/body_id.h"
#include "engine/physics/world_box.h"
#include "engine/scene/component.h"

namespace nw {

class Rigidbody;

/// A box in the collider's local space (before the object's scale).
struct ColliderBox {
  Vec3 center;
  Vec3 size{1, 1, 1};
};

class Collider : public Behaviour {
 public:
  ~Collider() override;

  /// Reports overlaps (onTriggerEnter / onTriggerExit) instead of blocking bodies.
  bool isTrigger = false;

  /// The rigid body this collider moves with (the first enabled one on its own object or nearest ancestor),
  /// or null when it is static.
  Rigidbody* attachedRigidbody() const;
  /// The collider's shape in its local space.
  virtual ColliderBox localBox() const = 0;
  /// The shape in world space, as the collider's transform places it now (a static collider's body in the
  /// physics world may still stand where it was placed).
  WorldBox worldBox() const;

  /// Handle in the physics world while the collider is enabled on an active object.
  BodyId bodyId() const { return body_; }

  void onEnable() final;
  void onDisable() final;

 private:
  BodyId body_;
};

}  // namespace nw
