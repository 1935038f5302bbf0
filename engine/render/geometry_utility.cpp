#include "engine/render/geometry_utility.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace nw::GeometryUtility {

FrustumPlanes calculateFrustumPlanes(const Camera& camera) {
  const Transform& t = camera.transform();
  const Vec3 pos = t.position();
  const Quaternion rot = t.rotation();
  const float tanV = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  const float tanH = tanV * camera.aspect;
  const Vec3 forward = rot * Vec3::forward();
  // In camera space a point (x, y, z) is inside the left plane when x >= -z * tanH, and so on.
  return {
      Plane::through(rot * Vec3{1, 0, tanH}, pos),
      Plane::through(rot * Vec3{-1, 0, tanH}, pos),
      Plane::through(rot * Vec3{0, 1, tanV}, pos),
      Plane::through(rot * Vec3{0, -1, tanV}, pos),
      Plane::through(forward, pos + forward * camera.nearClipPlane),
      Plane::through(-forward, pos + forward * camera.farClipPlane),
  };
}

bool testPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
  for (const Plane& p : planes) {
    // The box corner furthest along the normal: if even it is outside, the whole box is.
    const Vec3 e = bounds.extents;
    const float reach =
        std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
    if (p.getDistanceToPoint(bounds.center) + reach < 0) return false;
  }
  return true;
}

}  // namespace nw::GeometryUtility
