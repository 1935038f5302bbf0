/*
 * Implements the angle, quaternion and matrix operations behind the engine's transforms. Rotations
 * are built from an axis, Euler angles or a basis, and most results are normalised again so that
 * rounding does not build up. The matrix code turns a rotation into scaled axis columns and can
 * undo such a transform.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace nw {

float repeatDegrees(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;  // fmod of a value just below a multiple can round up
  return r;
}

float deltaAngle(float a, float b) {
  // From 350 to 10 the raw difference -340 becomes 20; from 10 to 350 it is 340, which becomes
  // -20.
  float d = repeatDegrees(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

Quaternion Quaternion::angleAxis(float degrees, const Vec3& axis) {
  Vec3 n = axis.normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
  Quaternion qx = angleAxis(xDeg, Vec3::right());
  Quaternion qy = angleAxis(yDeg, Vec3::up());
  Quaternion qz = angleAxis(zDeg, Vec3::forward());
  return (qy * qx * qz).normalized();
}

namespace {
// Turns three perpendicular unit axes into a quaternion. The branches pick a component that is
// well away from zero to divide by. For a half turn about Y the trace is -1 and m11 is largest, so
// s is 4 and the result is (0, 1, 0, 0).
Quaternion fromBasis(const Vec3& r, const Vec3& u, const Vec3& f) {
  // Rotation matrix with columns r, u, f; rows are (r.x u.x f.x), (r.y u.y f.y), (r.z u.z f.z).
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

Quaternion Quaternion::lookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.normalized();
  // A zero direction has no facing, so no rotation is returned.
  if (f.sqrMagnitude() < kEpsilon) return identity();
  Vec3 r = cross(up, f).normalized();
  if (r.sqrMagnitude() < kEpsilon) {
    // forward is parallel to up: pick any perpendicular right vector.
    r = cross(Vec3::forward(), f).normalized();
    // Reached when forward lies along Z too, which makes the cross product above zero as well.
    if (r.sqrMagnitude() < kEpsilon) r = Vec3::right();
  }
  // Up is rebuilt from the other two axes, since the given one need not be perpendicular to
  // forward.
  Vec3 u = cross(f, r);
  return fromBasis(r, u, f);
}

Vec3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  // These are entries of the rotation matrix, named by row and column. In yaw * pitch * roll, r12
  // is minus the sine of the pitch, so pitch comes back between -90 and 90 degrees before
  // wrapping: euler(100, 0, 0) reads back as about (80, 180, 180), the same rotation.
  float r02 = 2 * (q.x * q.z + q.w * q.y);
  float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float r20 = 2 * (q.x * q.z - q.w * q.y);
  // Rounding can push the sine slightly past 1, where asin would give NaN.
  float sx = std::clamp(-r12, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  if (std::fabs(sx) < 0.99999f) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {
    // Looking straight up or down: roll folds into yaw.
    ay = std::atan2(-r20, r00);
    az = 0;
  }
  return {repeatDegrees(ax * kRad2Deg), repeatDegrees(ay * kRad2Deg), repeatDegrees(az * kRad2Deg)};
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < kEpsilon) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Rotates without building a matrix; the shortcut holds for unit quaternions.
Vec3 Quaternion::operator*(const Vec3& v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

float dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angleBetween(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps acos within its
  // domain.
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - kEpsilon ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion nlerp(const Quaternion& a, const Quaternion& b, float t) {
  t = clamp01(t);
  // Flipping b when the dot product is negative takes the shorter arc.
  float sign = dot(a, b) < 0 ? -1.0f : 1.0f;
  Quaternion r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
               a.w + (b.w * sign - a.w) * t};
  return r.normalized();
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  Quaternion bb = b;
  if (d < 0) {
    d = -d;
    bb = {-b.x, -b.y, -b.z, -b.w};
  }
  // For nearly equal rotations sin(theta) approaches 0 and the weights below would lose precision;
  // nlerp is practically the same at that distance.
  if (d > 0.9995f) return nlerp(a, bb, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}
      .normalized();
}

Color lerp(const Color& a, const Color& b, float t) {
  t = clamp01(t);
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

Mat4 Mat4::trs(const Vec3& t, const Quaternion& r, const Vec3& s) {
  Mat4 out;
  // The columns are the rotated axes times their scale, so a point is scaled first, then rotated,
  // then moved.
  Vec3 cx = r * Vec3{s.x, 0, 0};
  Vec3 cy = r * Vec3{0, s.y, 0};
  Vec3 cz = r * Vec3{0, 0, s.z};
  out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
  out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
  out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
  out.m[3][0] = t.x;  out.m[3][1] = t.y;  out.m[3][2] = t.z;  out.m[3][3] = 1;
  return out;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  Mat4 p;
  float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  for (auto& col : p.m)
    for (float& v : col) v = 0;
  p.m[0][0] = f / aspect;
  p.m[1][1] = f;
  // Together with m[3][2] this maps zNear to -1 and zFar to 1 after the divide by w. With near 1
  // and far 3 the terms are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
  p.m[2][2] = (zFar + zNear) / (zFar - zNear);
  // Copies view-space z into w, which the perspective divide then uses.
  p.m[2][3] = 1;
  p.m[3][2] = -2 * zFar * zNear / (zFar - zNear);
  return p;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // In a product the right-hand matrix acts on a point first.
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

// Ignores the bottom row and does not divide by w, so it suits affine matrices, not projections.
Vec3 Mat4::multiplyPoint(const Vec3& p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::multiplyVector(const Vec3& v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::inverseAffine() const {
  // General 3x3 inverse of the linear part, then the translation.
  float a = m[0][0], b = m[1][0], c = m[2][0];
  float d = m[0][1], e = m[1][1], f = m[2][1];
  float g = m[0][2], h = m[1][2], i = m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Mat4 r;
  // A matrix that cannot be inverted, such as one with a zero scale, yields the identity.
  if (std::fabs(det) < 1e-12f) return r;
  float inv = 1.0f / det;
  r.m[0][0] = (e * i - f * h) * inv; r.m[1][0] = (c * h - b * i) * inv; r.m[2][0] = (b * f - c * e) * inv;
  r.m[0][1] = (f * g - d * i) * inv; r.m[1][1] = (a * i - c * g) * inv; r.m[2][1] = (c * d - a * f) * inv;
  r.m[0][2] = (d * h - e * g) * inv; r.m[1][2] = (b * g - a * h) * inv; r.m[2][2] = (a * e - b * d) * inv;
  Vec3 t{m[3][0], m[3][1], m[3][2]};
  // The inverse must undo the move after undoing the linear part: scale 2 with translation 6 gives
  // scale 0.5 with translation -3.
  Vec3 it = r.multiplyVector(t);
  r.m[3][0] = -it.x; r.m[3][1] = -it.y; r.m[3][2] = -it.z;
  return r;
}

}  // namespace nw
