#pragma once
// A shape cut out of the walkable mesh while it is enabled on an active object: paths go around it and
// agents' moves stop at it. A closed door's leaf carries one; opening the door disables it (or swings it
// out of the doorway: a moved obstacle is carved again where it now stands).

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/nav/nav_runtime.h"
#include "engine/scene/component_types.h"

namespace nw {

enum class NavObstacleShape { Box, Cylinder };

inline std::span<const char* const> enumNames(NavObstacleShape) {
  static constexpr std::array<const char*, 2> kNames = {"Box", "Cylinder"};
  return kNames;
}

class NavObstacle : public Behaviour {
 public:
  NW_COMPONENT(NavObstacle)

  NavObstacleShape shape = NavObstacleShape::Box;
  /// Centre of the shape in the object's local space, m.
  Vec3 center{0, 0, 0};
  /// Box size along the object's local axes, m (scaled by the object's scale). A box turned about any axis
  /// but the vertical one carves its upright bounding box.
  Vec3 size{1, 1, 1};
  /// Cylinder radius and height, m (scaled by the object's scale); the cylinder stands upright around centre.
  float radius = 0.5f;
  float height = 2.0f;

  template <class V>
  void reflect(V& v) {
    v("shape", shape);
    v("center", center);
    v("size", size);
    v("radius", radius);
    v("height", height);
  }

  void onEnable() override;
  void onDisable() override;

  /// True while the shape is cut out of the current mesh. A shape wider than any mesh may be (nav_limits.h)
  /// never carves and costs one line; one wholly off the mesh has nothing to carve.
  bool carving() const { return carveHandle_ != 0; }
  /// The shape in world space as it carves: widened by the agent radius, its base lowered by the climb so
  /// that it reaches the floor it stands on.
  detail::NavCarveShape worldShape(float agentRadius, float maxClimb) const;

 private:
  friend class NavMesh;
  uint32_t carveHandle_ = 0;
  /// Whether the one line on a shape too large to carve was written.
  bool warnedCarve_ = false;
  detail::NavCarveShape carved_;
};

}  // namespace nw
