#pragma once
// Position, rotation and scale of a scene object, local to its parent; world values are derived on demand.

#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/move_log.h"

namespace nw {

class Transform : public Component {
 public:
  std::string_view typeName() const override { return "Transform"; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    touch();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
  }
  /// Local Euler angles in degrees, each in [0, 360).
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quaternion::euler(e)); }

  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  /// World Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vec3& e) { setRotation(Quaternion::euler(e)); }
  /// Product of the scales up the chain (exact for unrotated or uniformly scaled chains).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverseAffine(); }
  Vec3 transformPoint(const Vec3& p) const { return localToWorldMatrix().multiplyPoint(p); }
  Vec3 inverseTransformPoint(const Vec3& p) const { return worldToLocalMatrix().multiplyPoint(p); }
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }

  Transform* parent() const;
  /// Moves the object under `parent` (null: to the scene root). With `worldPositionStays` the world
  /// position, rotation and scale are kept; otherwise the local values are.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* child(int index) const;
  /// Child by name or '/'-separated path; inactive children count.
  Transform* find(std::string_view path) const;

  /// Increases on every change of this transform's local values (not of its parents').
  uint64_t version() const { return version_; }

 private:
  friend class MoveLog;
  void touch() {
    ++version_;
    MoveLog::note(*this);
  }
  Vec3 localPosition_{};
  Quaternion localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t version_ = 0;
  uint64_t listedIn_ = 0;  // MoveLog's round it was last listed in
};

}  // namespace nw
