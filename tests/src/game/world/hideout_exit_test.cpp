/*
 * Checks leaving a hideout: which of two exit routes is taken for the direction of view, and how
 * far the view may turn while seated. SetUp builds one route in and two out, and the tests go
 * through StartHiding, ticks until entering() ends, StartRevealing and ticks until leaving() ends.
 */
#include <gtest/gtest.h>

#include "src/game/player/mouse_look.h"
#include "tests/src/game/world/hideout_fixture.h"

namespace nw::game {
namespace {

// The seat faces +z; the main exit ends 2 m to its right (+x), the alternative 2 m to its left, each at
// another height than the eyes.
class HideoutExitTest : public test::HideoutTest {
 protected:
  Transform* in = nullptr;
  Transform* out = nullptr;
  Transform* alt = nullptr;

  void SetUp() override {
    HideoutTest::SetUp();
    in = route("In", {{{5, kEyeHeight, 0}, 0, 0}});
    out = route("Out", {{{5, kEyeHeight, -1}, 0, 0}, {{7, 0.9f, 0}, 0, 0}});
    alt = route("OutAlt", {{{3, 2.2f, 0}, 0, 0}});
    hideout->routeIn = in;
    hideout->routeOut = out;
    hideout->routeOutAlt = alt;
  }
};

TEST_F(HideoutExitTest, TheExitAheadOfTheViewIsTakenAndATieTakesTheAlternative) {
  struct Case {
    const char* name;
    bool withAlt;
    float viewYaw;  // degrees, the head turned on the seat
    bool alternative;
  };
  // The exits lie at yaw 90 and 270 from the seat. At yaw 0 both are square to the view, which is
  // the tie; at 45 the main exit is ahead and the alternative behind.
  const Case cases[] = {
      {"looking right, to the main exit", true, 90, false},
      {"looking left, to the alternative", true, 270, true},
      {"looking ahead: both equally far along the view", true, 0, true},
      {"half right", true, 45, false},
      {"no alternative path: always the main exit", false, 270, false},
  };
  wake();
  tick();
  // The camera's height before hiding, which StartHiding must give to the end of a route so that
  // the player comes out at eye level.
  const float eye = cameraPosition().y;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hideout->routeOutAlt = c.withAlt ? alt : nullptr;
    head->setLocalEulerAngles({0, 0, 0});
    hideout->StartHiding();
    EXPECT_FLOAT_EQ(waypoint(out, 1)->position().y, eye);
    // When routeOutAlt is null, in the last case, this still holds because alt keeps the height
    // set in the earlier ones.
    EXPECT_FLOAT_EQ(waypoint(alt, 0)->position().y, eye);
    EXPECT_FLOAT_EQ(waypoint(out, 0)->position().y, kEyeHeight) << "only the last waypoint moves";
    tick();
    ASSERT_FALSE(hideout->entering());

    head->setLocalEulerAngles({0, c.viewYaw, 0});
    hideout->StartRevealing();
    Transform* taken = c.alternative ? alt : out;
    ASSERT_FALSE(hideout->routeOutTaken().empty());
    EXPECT_EQ(&hideout->routeOutTaken().front()->transform(), taken->child(0));
    // One tick for each waypoint of the route taken: two for the main exit, one for the
    // alternative.
    tick(taken->childCount());
    EXPECT_FALSE(hideout->leaving());
    Transform* last = taken->child(taken->childCount() - 1);
    EXPECT_NEAR(distance(cameraPosition(), last->position()), 0, 1e-4f);
    EXPECT_NEAR(cameraPosition().y, eye, 1e-4f);
  }
}

TEST_F(HideoutExitTest, SeatedTheViewTurnsWithinTheLimitAndOutsideItIsFree) {
  registerInputComponents();
  auto* look = body->addComponent<MouseLook>();
  look->trX = &body->transform();
  look->sensitivityX = 400;  // degrees a screen width
  hideout->seatedTurnLimit = 120;
  wake();
  look->SetOn(true);
  tick();
  // Drags over four frames, lets go, and returns the total yaw since the start, not the turn of
  // this drag. At 400 degrees a screen width, 320 pixels making 100 degrees means a width of 1280.
  auto dragRight = [&](float pixels) {
    Input::beginTouch(1, {100, 360});
    tick();
    for (int i = 1; i <= 4; ++i) {
      Input::moveTouch(1, {100 + pixels * static_cast<float>(i) / 4, 360});
      tick();
    }
    Input::endTouch(1);
    tick(2);
    return test::yawDelta(playerYaw(), 0);
  };
  hideout->StartHiding();
  tick();
  ASSERT_FALSE(hideout->entering());
  EXPECT_NEAR(dragRight(320), 100, 1e-3f) << "a turn within the limit";
  // Without the limit this would be 200.
  EXPECT_NEAR(dragRight(320), 120, 1e-3f) << "held at the limit";
  hideout->StartRevealing();
  tick(3);
  ASSERT_FALSE(hideout->leaving());
  EXPECT_NEAR(test::yawDelta(playerYaw(), 0), 0, 1e-3f) << "out facing the exit's way";
  // 640 pixels turn the view by 200 degrees, well past the limit, and yawDelta folds that to -160.
  EXPECT_NEAR(dragRight(640), -160, 1e-3f) << "leaving, the turn is free again";
}

}  // namespace
}  // namespace nw::game
