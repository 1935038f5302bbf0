/*
 * Keeps local values as the stored truth and works out world values by walking up the parents.
 * World setters convert into the parent's space and end in the local setters, which raise version_
 * and note the move in MoveLog. setParent also hands the object's ownership over through
 * World::detach, then lets the world recheck whether it is active.
 */
#include "engine/scene/transform.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace nw {

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  const SceneObject* p = gameObject().parent();
  // The parent's matrix goes on the left, so a point is placed by the local values first and by
  // the ancestors after.
  return p ? p->transform().localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
  const SceneObject* p = gameObject().parent();
  return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& pos) {
  const SceneObject* p = gameObject().parent();
  setLocalPosition(p ? p->transform().inverseTransformPoint(pos) : pos);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const SceneObject* p = gameObject().parent(); p; p = p->parent())
    q = p->transform().localRotation_ * q;
  // Normalized because rounding builds up over a chain of products.
  return q.normalized();
}

void Transform::setRotation(const Quaternion& q) {
  const SceneObject* p = gameObject().parent();
  setLocalRotation(p ? p->transform().rotation().inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* p = gameObject().parent(); p; p = p->parent())
    s = scale(s, p->transform().localScale_);
  return s;
}

Transform* Transform::parent() const {
  SceneObject* p = gameObject().parent();
  return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  SceneObject& self = gameObject();
  SceneObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == self.parent()) return;
  for (SceneObject* a = target; a; a = a->parent())
    if (a == &self) return;  // cannot move under its own subtree
  // Read before the move, since the same calls give other results once the parent changes.
  Vec3 wp = position();
  Quaternion wr = rotation();
  Vec3 ws = lossyScale();
  World& world = World::get();
  std::unique_ptr<SceneObject> owned = world.detach(self);
  if (target) {
    self.parent_ = target;
    self.scene_ = target->scene_;
    target->children_.push_back(std::move(owned));
  } else {
    // detach leaves scene_ set, so an unparented object stays in its own scene.
    Scene* scene = self.scene_ ? self.scene_ : &world.activeScene();
    world.adoptRoot(std::move(owned), *scene);
  }
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = target ? target->transform().lossyScale() : Vec3::one();
    // World scale 6 under a parent scale of 2 gives local 3. A parent axis near zero cannot be
    // divided by, so the world value is used as it is.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
  }
  // Under another parent it stands elsewhere even when its local values stay.
  MoveLog::note(*this);
  world.objectActivationChanged(self);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform* Transform::child(int index) const {
  const auto& ch = gameObject().children();
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return &ch[static_cast<size_t>(index)]->transform();
}

Transform* Transform::find(std::string_view path) const {
  SceneObject* o = gameObject().findChild(path);
  return o ? &o->transform() : nullptr;
}

}  // namespace nw
