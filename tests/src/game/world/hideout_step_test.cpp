/*
 * Checks how a hideout path advances at the edges of a frame: no travel time, a frozen clock, and
 * a frame ending just before its waypoint. Waypoints give the camera's place, so expected body
 * positions are shifted by the offset from camera to body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/clock.h"
#include "tests/src/game/world/hideout_fixture.h"

namespace nw::game {
namespace {

using HideoutStepTest = test::HideoutTest;

TEST_F(HideoutStepTest, AWaypointWithoutTravelTimeIsReachedInOneFrameOfGameTime) {
  Transform* in = route("In", {{{5, kEyeHeight, 0}, 90, 0}});
  hideout->routeIn = in;
  hideout->routeOut = route("Out", {{{3, kEyeHeight, 0}, 0, 0}});
  wake();
  tick();
  const Vec3 start = body->transform().position();

  Time::setTimeScale(0);
  hideout->StartHiding();
  tick(3);
  EXPECT_TRUE(hideout->entering()) << "a frozen game moves nobody into the hideout";
  const Vec3 frozen = body->transform().position();
  // Travel time and frame time are both 0 here; a plain ratio of them would be 0/0, hence the
  // check for NaN.
  EXPECT_TRUE(std::isfinite(frozen.x) && std::isfinite(frozen.y) && std::isfinite(frozen.z));
  EXPECT_EQ(distance(frozen, start), 0.0f);

  Time::setTimeScale(1);
  tick();
  EXPECT_FALSE(hideout->entering());
  EXPECT_TRUE(obstacle->enabled());
  EXPECT_NEAR(distance(cameraPosition(), waypoint(in, 0)->position()), 0, 1e-4f);
  EXPECT_NEAR(test::yawDelta(playerYaw(), 90), 0, 1e-2f);
}

TEST_F(HideoutStepTest, AStepEndsJustShortOfItsWaypointAndTheNextStartsFromThere) {
  Transform* in = route("In", {{{5, kEyeHeight, 0}, 0, 1}, {{5, kEyeHeight, 2}, 0, 0.125f}});
  hideout->routeIn = in;
  hideout->routeOut = route("Out", {{{3, kEyeHeight, 0}, 0, 0}});
  wake();
  tick();
  const Vec3 start = body->transform().position();
  const Vec3 offset = start - cameraPosition();
  const Vec3 first = waypoint(in, 0)->position() + offset;

  hideout->StartHiding();
  step(1, 0.9995f);
  EXPECT_EQ(hideout->currentStep(), 1) << "0.9995 of the way counts as there";
  // The waypoint is 5 m away, so the body stops 0.0025 m short, which the 1e-4 tolerance tells
  // apart from a snap onto it.
  const Vec3 shortOf = lerp(start, first, 0.9995f);
  EXPECT_NEAR(distance(body->transform().position(), shortOf), 0, 1e-4f);

  tick();  // half of the next step, from where the player was left
  EXPECT_NEAR(
      distance(body->transform().position(), lerp(shortOf, waypoint(in, 1)->position() + offset, 0.5f)), 0,
      1e-4f);
}

}  // namespace
}  // namespace nw::game
