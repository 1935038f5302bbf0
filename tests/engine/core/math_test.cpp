/*
 * Pins down the conventions for rotations, angles and matrices: euler takes degrees as pitch, yaw
 * and roll about x, y and z, a yaw of 90 turns forward into right, and angles read back lie from 0
 * up to but not including 360. Vectors are mostly compared through expectVec with a tolerance,
 * because the trigonometry rounds.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace nw {
namespace {

void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(EulerConvention, PositiveYawTurnsForwardTowardsRight) {
  expectVec(Quaternion::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
}

TEST(EulerConvention, PositivePitchLooksDown) {
  expectVec(Quaternion::euler(90, 0, 0) * Vec3::forward(), Vec3{0, -1, 0});
}

TEST(EulerConvention, PositiveRollTiltsUpTowardsLeft) {
  expectVec(Quaternion::euler(0, 0, 90) * Vec3::up(), Vec3{-1, 0, 0});
}

TEST(EulerConvention, RollThenPitchThenYaw) {
  // The rightmost factor acts first, so this is roll by 10, then pitch by 20, then yaw by 30.
  Quaternion composed = Quaternion::angleAxis(30, Vec3::up()) * Quaternion::angleAxis(20, Vec3::right()) *
                        Quaternion::angleAxis(10, Vec3::forward());
  Quaternion e = Quaternion::euler(20, 30, 10);
  // q and -q are the same rotation, so a dot product of -1 counts as a match too.
  EXPECT_NEAR(std::fabs(dot(composed, e)), 1.0f, 1e-5f);
}

TEST(EulerConvention, ReadbackLiesInZeroTo360AndRoundTrips) {
  struct Case {
    Vec3 in, expected;
  };
  // Inputs outside the range come back wrapped: -10 as 350, and 450 as 450 - 360 = 90.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}},     {{-10, -20, -30}, {350, 340, 330}},
      {{0, 450, 0}, {0, 90, 0}},  {{0, -85, 0}, {0, 275, 0}},       {{45, 180, 0}, {45, 180, 0}},
      {{80, 10, 5}, {80, 10, 5}}, {{0, 359.5f, 0}, {0, 359.5f, 0}},
  };
  for (const auto& c : cases) {
    Vec3 e = Quaternion::euler(c.in).eulerAngles();
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    expectVec(e, c.expected, 2e-3f);
  }
}

TEST(EulerConvention, StraightDownKeepsTheDirection) {
  Quaternion q = Quaternion::euler(90, 40, 0);
  Quaternion back = Quaternion::euler(q.eulerAngles());
  // With pitch at 90, yaw and roll turn about the same vertical line and many angle pairs give one
  // rotation, so the rotated axes are compared instead of the angles.
  expectVec(back * Vec3::forward(), q * Vec3::forward());
  expectVec(back * Vec3::up(), q * Vec3::up());
}

TEST(Rotations, LookRotationPointsForwardAlongTheDirection) {
  // The last direction is parallel to the world's up axis, where up cannot fix the roll; forward
  // must still come out right.
  for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{0, 1, 0}}) {
    expectVec(Quaternion::lookRotation(dir) * Vec3::forward(), dir.normalized());
  }
  EXPECT_NEAR(Quaternion::lookRotation({1, 0, 0}).eulerAngles().y, 90.0f, 1e-3f);
}

TEST(Rotations, InterpolationsEndOnTheirTargetsAndTakeTheShortArc) {
  // The two yaws lie 20 degrees apart through 0 and 340 the other way, so the short arc has its
  // middle at 0, not at 180.
  Quaternion a = Quaternion::euler(0, 10, 0), b = Quaternion::euler(0, 350, 0);
  EXPECT_NEAR(nlerp(a, b, 0.5f).eulerAngles().y, 0.0f, 1e-3f);
  EXPECT_NEAR(slerp(a, b, 0.5f).eulerAngles().y, 0.0f, 1e-3f);
  EXPECT_NEAR(angleBetween(slerp(a, b, 1.0f), b), 0.0f, 1e-2f);
  EXPECT_NEAR(angleBetween(nlerp(a, b, 2.0f), b), 0.0f, 1e-2f);  // t is clamped
  EXPECT_NEAR(angleBetween(a, b), 20.0f, 1e-2f);
}

TEST(Angles, RepeatAndDelta) {
  EXPECT_FLOAT_EQ(repeatDegrees(-90), 270);
  EXPECT_FLOAT_EQ(repeatDegrees(720), 0);
  EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
}

TEST(Matrices, TrsAndInverseAreConsistent) {
  Mat4 m = Mat4::trs({1, 2, 3}, Quaternion::euler(10, 70, -20), {2, 2, 2});
  Vec3 p{0.5f, -1, 4};
  expectVec(m.inverseAffine().multiplyPoint(m.multiplyPoint(p)), p);
  expectVec(m.multiplyPoint({0, 0, 0}), {1, 2, 3});
}

TEST(Vectors, NormalizedZeroStaysZero) {
  EXPECT_EQ(Vec3{}.normalized(), Vec3{});
  EXPECT_EQ(Vec2{}.normalized(), Vec2{});
  EXPECT_NEAR(Vec3(3, 0, 4).normalized().magnitude(), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace nw
