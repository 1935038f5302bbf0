#include "engine/nav/nav_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_mesh.h"
#include "engine/scene/transform.h"

namespace nw {
namespace {
// Below this much tilt (degrees) a box counts as upright and keeps its own orientation.
constexpr float kUprightTolerance = 0.5f;
}  // namespace

void NavObstacle::onEnable() { NavMesh::get().registerObstacle(*this); }
void NavObstacle::onDisable() { NavMesh::get().unregisterObstacle(*this); }

detail::NavCarveShape NavObstacle::worldShape(float agentRadius, float maxClimb) const {
  const Transform& t = transform();
  const Vec3 scaleV = t.lossyScale();
  const Vec3 scaleAbs{std::fabs(scaleV.x), std::fabs(scaleV.y), std::fabs(scaleV.z)};
  const Vec3 c = t.transformPoint(center);
  detail::NavCarveShape s;
  if (shape == NavObstacleShape::Cylinder) {
    s.cylinder = true;
    const float h = height * scaleAbs.y;
    s.radius = radius * std::max(scaleAbs.x, scaleAbs.z) + agentRadius;
    s.height = h + maxClimb;
    s.center = {c.x, c.y - h * 0.5f - maxClimb, c.z};
    return s;
  }
  const Vec3 up = t.up();
  Vec3 half = scale(size, scaleAbs) * 0.5f;
  if (std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kRad2Deg <= kUprightTolerance) {
    s.yaw = t.eulerAngles().y;
  } else {
    // Detour turns boxes about the vertical only: carve the upright bounds of the tilted box.
    const Vec3 axes[3] = {t.right() * half.x, up * half.y, t.forward() * half.z};
    half = {0, 0, 0};
    for (const Vec3& a : axes) half = half + Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
  }
  s.halfExtents = {half.x + agentRadius, half.y + maxClimb * 0.5f, half.z + agentRadius};
  s.center = {c.x, c.y - maxClimb * 0.5f, c.z};
  return s;
}

}  // namespace nw
