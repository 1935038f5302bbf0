#pragma once
// A box aligned with the world axes: what renderers report and frustum tests take.

#include <algorithm>

#include "engine/core/math.h"

namespace nw {

struct Bounds {
  Vec3 center;
  /// Half the size along each axis, metres, never negative.
  Vec3 extents;

  static Bounds fromMinMax(const Vec3& min, const Vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool contains(const Vec3& p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
};

/// A plane: the points p with dot(normal, p) + distance = 0; `normal` is unit length.
struct Plane {
  Vec3 normal{0, 1, 0};
  float distance = 0;

  /// Plane through `point` facing `normal` (need not be unit length).
  static Plane through(const Vec3& normal, const Vec3& point) {
    const Vec3 n = normal.normalized();
    return {n, -dot(n, point)};
  }
  /// Signed distance, positive on the side the normal points to.
  float getDistanceToPoint(const Vec3& p) const { return dot(normal, p) + distance; }
};

}  // namespace nw
