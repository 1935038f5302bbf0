#pragma once
// A rigid body makes the colliders on its object and below it move as one. A kinematic body is moved by its
// transform (doors, the player, the monsters) and pushes dynamic bodies; a dynamic body is moved by the
// simulation, and its transform follows.

#include "engine/core/math.h"
#include "engine/physics/body_id.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw {

class Rigidbody final : public Behaviour {
 public:
  NW_COMPONENT(Rigidbody)
  ~Rigidbody() override;

  /// Moved by its transform, not by forces; its colliders still count as moving for trigger contacts.
  bool isKinematic = false;
  /// Whether the world's gravity pulls a dynamic body.
  bool useGravity = true;
  /// Kilograms; used while the body is dynamic.
  float mass = 1.0f;

  /// Linear velocity in m/s (zero while kinematic or not yet simulated).
  Vec3 velocity() const;
  /// Sets the linear velocity of a dynamic body; ignored while kinematic.
  void setVelocity(const Vec3& v);

  BodyId bodyId() const { return body_; }

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void reflect(V& v) {
    v("isKinematic", isKinematic);
    v("useGravity", useGravity);
    v("mass", mass);
  }

 private:
  BodyId body_;
};

}  // namespace nw
