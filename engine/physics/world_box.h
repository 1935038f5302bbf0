#pragma once
// An oriented box in world space, the exact shape the physics world tests trigger overlaps and rays against.

#include <optional>

#include "engine/core/math.h"

namespace nw {

struct WorldBox {
  Vec3 center;
  /// Unit axes of the box (its rotation's right, up and forward).
  Vec3 axis[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  /// Half edge lengths along `axis`, metres, never negative.
  Vec3 half{0.5f, 0.5f, 0.5f};

  /// The box `localCenter`/`localSize` of an object placed by `localToWorld` (scale taken from the
  /// matrix columns) with rotation `rotation`.
  static WorldBox fromLocal(const Mat4& localToWorld, const Quaternion& rotation, const Vec3& localCenter,
                            const Vec3& localSize);

  bool contains(const Vec3& p) const;
  /// Smallest world-axis box around this one.
  void aabb(Vec3& min, Vec3& max) const;
};

/// True when the boxes overlap or touch (separating-axis test).
bool overlaps(const WorldBox& a, const WorldBox& b);

struct BoxRayHit {
  float distance;
  Vec3 normal;
};

/// Where a ray from `origin` along the unit `direction` enters `box` within `maxDistance`; nothing when it
/// misses or starts inside the box.
std::optional<BoxRayHit> rayEnter(const WorldBox& box, const Vec3& origin, const Vec3& direction,
                                  float maxDistance);

}  // namespace nw
