#pragma once
// Vectors, quaternions and the world's angle conventions.
//
// Axes: +X right, +Y up, +Z forward (left-handed). Positive yaw (about Y) turns +Z towards +X, positive pitch
// (about X) tilts +Z towards -Y, positive roll (about Z) tilts +Y towards -X. Euler angles (x, y, z) in degrees
// are applied roll first, then pitch, then yaw: q = yaw(y) * pitch(x) * roll(z). Read back, each angle lies
// in [0, 360).

#include <cmath>
#include <cstdint>

namespace nw {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  /// Unit vector in the same direction; a (near) zero vector stays zero.
  Vec2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  /// Unit vector in the same direction; a (near) zero vector stays zero.
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
  }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }
inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(const Vec3& a, const Vec3& b) { return (a - b).magnitude(); }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

/// Angle in degrees brought into [0, 360).
float repeatDegrees(float degrees);
/// Shortest signed difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  /// Rotation of `degrees` about `axis` (need not be unit length).
  static Quaternion angleAxis(float degrees, const Vec3& axis);
  /// Rotation from Euler angles in degrees: roll z, then pitch x, then yaw y.
  static Quaternion euler(float xDeg, float yDeg, float zDeg);
  static Quaternion euler(const Vec3& e) { return euler(e.x, e.y, e.z); }
  /// Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as possible.
  static Quaternion lookRotation(const Vec3& forward, const Vec3& up = Vec3::up());

  /// Euler angles in degrees, each in [0, 360), such that euler(eulerAngles()) is this rotation.
  Vec3 eulerAngles() const;
  Quaternion normalized() const;
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion operator*(const Quaternion& o) const;
  Vec3 operator*(const Vec3& v) const;
  constexpr bool operator==(const Quaternion&) const = default;
};

float dot(const Quaternion& a, const Quaternion& b);
/// Angle in degrees between two rotations.
float angleBetween(const Quaternion& a, const Quaternion& b);
/// Normalised linear interpolation (along the shorter arc), t clamped to [0, 1].
Quaternion nlerp(const Quaternion& a, const Quaternion& b, float t);
/// Spherical interpolation (along the shorter arc), t clamped to [0, 1].
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
/// Component-wise interpolation, t clamped to [0, 1].
Color lerp(const Color& a, const Color& b, float t);

/// A 4x4 matrix, column-major (m[col][row]), for transforms and projections.
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 trs(const Vec3& t, const Quaternion& r, const Vec3& s);
  /// Left-handed perspective projection looking along +Z into clip space with z in [-1, 1].
  static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
  Mat4 operator*(const Mat4& o) const;
  Vec3 multiplyPoint(const Vec3& p) const;
  Vec3 multiplyVector(const Vec3& v) const;
  Mat4 inverseAffine() const;
};

}  // namespace nw
