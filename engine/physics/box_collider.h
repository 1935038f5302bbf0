#pragma once
// A box-shaped collider: `center` and `size` in the object's local space, scaled by the object's scale.

#include "engine/physics/collider.h"
#include "engine/scene/component_types.h"

namespace nw {

class BoxCollider final : public Collider {
 public:
  NW_COMPONENT(BoxCollider)

  /// Centre of the box in local space, metres before scaling.
  Vec3 center;
  /// Edge lengths of the box in local space, metres before scaling.
  Vec3 size{1, 1, 1};

  ColliderBox localBox() const override { return {center, size}; }

  template <class V>
  void reflect(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    v("size", size);
  }
};

}  // namespace nw
