/*
 * Turns a local box under a transform into an oriented world box and answers queries on it: point
 * inside, axis-aligned bounds, box against box, and ray entry. The queries use plain dot products
 * as distances, so they rely on the three axes being unit length and perpendicular.
 */
#include "engine/physics/world_box.h"

#include <algorithm>
#include <cmath>

namespace nw {

WorldBox WorldBox::fromLocal(const Mat4& m, const Quaternion& rotation, const Vec3& localCenter,
                             const Vec3& localSize) {
  WorldBox b;
  b.center = m.multiplyPoint(localCenter);
  const float size[3] = {localSize.x, localSize.y, localSize.z};
  float half[3];
  for (int i = 0; i < 3; ++i) {
    Vec3 column{m.m[i][0], m.m[i][1], m.m[i][2]};
    // The column's length is the scale on that axis: size 2 under scale 3 gives half 3. The
    // absolute value keeps a negative size from giving a negative half.
    half[i] = 0.5f * std::fabs(size[i]) * column.magnitude();
  }
  b.axis[0] = rotation * Vec3::right();
  b.axis[1] = rotation * Vec3::up();
  b.axis[2] = rotation * Vec3::forward();
  b.half = {half[0], half[1], half[2]};
  return b;
}

namespace {
float component(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

bool WorldBox::contains(const Vec3& p) const {
  Vec3 d = p - center;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(dot(d, axis[i])) > component(half, i)) return false;
  return true;
}

void WorldBox::aabb(Vec3& min, Vec3& max) const {
  Vec3 extent;
  for (int i = 0; i < 3; ++i) {
    Vec3 a = axis[i] * component(half, i);
    // Absolute values sum to the farthest corner's reach: halves of 1 turned 45 degrees about z
    // reach about 1.41 in x and y.
    extent += Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
  }
  min = center - extent;
  max = center + extent;
}

bool overlaps(const WorldBox& a, const WorldBox& b) {
  // Separating axes: the three face normals of each box and the nine edge cross products.
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + 1e-6f;  // keeps near-parallel edge axes from reading as separating
    }
  const Vec3 d = b.center - a.center;
  const float t[3] = {dot(d, a.axis[0]), dot(d, a.axis[1]), dot(d, a.axis[2])};
  const float ea[3] = {a.half.x, a.half.y, a.half.z};
  const float eb[3] = {b.half.x, b.half.y, b.half.z};
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    // Strict comparison, so boxes that just touch count as overlapping.
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + eb[j]) return false;
  }
  // Each cross axis is perpendicular to a's axis i and b's axis j, so those two half sizes drop
  // out. It needs no normalising, as both sides of the test scale alike.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      float tt = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (tt > ra + rb) return false;
    }
  }
  return true;
}

std::optional<BoxRayHit> rayEnter(const WorldBox& box, const Vec3& origin, const Vec3& direction,
                                  float maxDistance) {
  // A start on the surface counts as inside too, and gives no hit.
  if (box.contains(origin)) return std::nullopt;
  const Vec3 p = box.center - origin;
  float tMin = 0, tMax = maxDistance;
  int enterAxis = -1;
  float enterSign = 1;
  for (int i = 0; i < 3; ++i) {
    const float e = dot(box.axis[i], p);
    const float f = dot(box.axis[i], direction);
    const float h = component(box.half, i);
    if (std::fabs(f) > 1e-9f) {
      // Distances are in multiples of direction's length: e 5, h 1, f 1 enter at 4 and leave at 6;
      // doubling direction halves both.
      const float t1 = std::min((e + h) / f, (e - h) / f);
      const float t2 = std::max((e + h) / f, (e - h) / f);
      if (t1 > tMin) {
        tMin = t1;
        enterAxis = i;
        enterSign = f > 0 ? -1.0f : 1.0f;  // the face whose normal points back at the ray
      }
      tMax = std::min(tMax, t2);
      // The latest entry is past the earliest exit or maxDistance, so no reachable point lies in
      // every slab.
      if (tMin > tMax) return std::nullopt;
    } else if (-e - h > 0 || -e + h < 0) {
      return std::nullopt;  // parallel to this slab and outside it
    }
  }
  if (enterAxis < 0) return std::nullopt;
  return BoxRayHit{tMin, box.axis[enterAxis] * enterSign};
}

}  // namespace nw
