/*
 * Ties a collider's enabled time to a slot in the physics world: enabling stores the handle,
 * disabling gives it up, and the destructor covers one still holding a handle.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace nw {

Collider::~Collider() {
  if (body_) PhysicsWorld::get().removeCollider(body_);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (body_) return PhysicsWorld::get().attachedRigidbody(body_);
  // Without a slot no attachment is recorded, so the ancestors are searched for an enabled body
  // instead.
  for (const SceneObject* o = &gameObject(); o; o = o->parent())
    for (Rigidbody* rb : o->getComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

WorldBox Collider::worldBox() const {
  const Transform& t = transform();
  const ColliderBox local = localBox();
  return WorldBox::fromLocal(t.localToWorldMatrix(), t.rotation(), local.center, local.size);
}

void Collider::onEnable() { body_ = PhysicsWorld::get().addCollider(*this); }

void Collider::onDisable() {
  PhysicsWorld::get().removeCollider(body_);
  body_ = {};
}

}  // namespace nw
