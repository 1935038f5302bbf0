/*
 * Feeds touches to the player's look control and reads back the yaw of the body and the pitch of
 * the head. A drag is measured as a share of the screen from where the finger went down and added
 * to the angles held at that moment. Touch calls only queue input for the next tick(), so each
 * check follows a tick, and two ticks after a lift the finger is no longer tracked.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "src/game/comfort/comfort_settings.h"
#include "tests/src/game/player/player_fixture.h"

namespace nw::game {
namespace {

// The player's look control on a 1280 x 720 screen, with the movement joystick in the bottom-left corner.
class MouseLookTest : public test::PlayerTest {
 protected:
  static constexpr Vec2 kCentre{640, 360};

  void SetUp() override {
    PlayerTest::SetUp();
    registerUiComponents();
    SceneObject* canvas = make("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    SceneObject* stick = make("Joystick", canvas);
    auto* rt = stick->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {200, 200};
    stick->addComponent<OnScreenJoystick>();
    // Yaw goes to the body and pitch to the head, which is why yaw() and pitch() read different
    // transforms.
    look->trX = &body->transform();
    look->trY = head;
  }

  float yaw() const { return deltaAngle(0, body->transform().eulerAngles().y); }
  float pitch() const { return deltaAngle(0, head->localEulerAngles().x); }
};

TEST_F(MouseLookTest, ADragTurnsTheBodyAndTiltsTheHeadFromWhereItBegan) {
  struct Case {
    const char* name;
    float startYaw;
    Vec2 drag;  // pixels
    float yaw, pitch;
    float sensitivity = 1;  // the player's own factor from the settings screen
  };
  // A full width or height is 15 degrees at sensitivity 1: 320 / 1280 * 15 = 3.75. Looking up is
  // negative pitch, so -72 / 720 * 15 gives +1.5.
  const Case cases[] = {
      {"a quarter width right turns right", 0, {320, 0}, 3.75f, 0},
      {"half the width left", 0, {-640, 0}, -7.5f, 0},
      {"a quarter height up looks up", 0, {0, 180}, 0, -3.75f},
      {"down and right together", 0, {128, -72}, 1.5f, 1.5f},
      {"measured from the yaw at the start", 90, {320, 0}, 93.75f, 0},
      {"twice the sensitivity turns twice as far", 0, {320, 0}, 7.5f, 0, 2},
      {"half the sensitivity looks up half as far", 0, {0, 180}, 0, -1.875f, 0.5f},
  };
  wake();
  look->receiveMessage("SetOn", "true");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComfortSettings::set(ComfortOption::LookSensitivity, c.sensitivity);
    body->transform().setEulerAngles({0, c.startYaw, 0});
    head->setLocalEulerAngles({0, 0, 0});
    Input::beginTouch(1, kCentre);
    tick();
    // The drag comes in two moves but must turn by its total only; adding the offset to the
    // current angle each frame would give one and a half times as much.
    Input::moveTouch(1, kCentre + c.drag * 0.5f);
    tick();
    Input::moveTouch(1, kCentre + c.drag);
    tick();
    EXPECT_NEAR(yaw(), c.yaw, 1e-3f);
    EXPECT_NEAR(pitch(), c.pitch, 1e-3f);
    Input::endTouch(1);
    tick(2);
    EXPECT_FALSE(look->tracking());
  }
}

TEST_F(MouseLookTest, AHeldTurnStaysWithinItsLimitsHoweverFarTheDragGoes) {
  struct Case {
    const char* name;
    float startYaw;
    float dragX;  // pixels; a full width is 400 degrees here
    float yaw;    // folded into (-180, 180]
  };
  // Held within 150 degrees either way of yaw 90.
  const Case cases[] = {
      {"within the limits the drag turns freely", 90, 160, 140},
      {"right beyond the limit stays at it", 90, 640, -120},
      {"left beyond the limit stays at it", 90, -640, -60},
      {"past the point opposite the centre it does not wrap round", 200, 960, -120},
      {"from the limit back in", 240, -320, 140},
  };
  wake();
  look->sensitivityX = 400;
  look->SetOn(true);
  look->HoldTurn(90, 150);
  auto drag = [&](float startYaw, float dx) {
    body->transform().setEulerAngles({0, startYaw, 0});
    Input::beginTouch(1, {100, 360});
    tick();
    // Eight small moves carry the turn through the angles on the way, so a jump to the opposite
    // limit would show.
    for (int i = 1; i <= 8; ++i) {
      Input::moveTouch(1, {100 + dx * static_cast<float>(i) / 8, 360});
      tick();
    }
    const float reached = yaw();
    Input::endTouch(1);
    tick(2);
    return reached;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(drag(c.startYaw, c.dragX), c.yaw, 1e-3f);
  }
  look->ReleaseTurn();
  // 640 pixels are 200 degrees, so the free turn ends at 290, read as -70.
  EXPECT_NEAR(drag(90, 640), 90 + 200 - 360, 1e-3f) << "let go, the turn is free again";
}

TEST_F(MouseLookTest, ANewFingerIsTrackedUntilItLifts) {
  wake();
  look->SetOn(true);
  Input::beginTouch(2, kCentre);
  Input::beginTouch(3, {900, 200});  // two in one frame: the later one counts
  tick();
  ASSERT_TRUE(look->tracking());
  EXPECT_EQ(look->trackedFinger(), 3);
  EXPECT_NEAR(yaw(), 0, 1e-4f);

  // This finger lands while 3 is still tracked, so even its long sweep must not turn the view.
  Input::beginTouch(4, {100, 600});
  Input::moveTouch(4, {1200, 600});
  tick();
  EXPECT_EQ(look->trackedFinger(), 3);
  EXPECT_NEAR(yaw(), 0, 1e-4f);

  Input::endTouch(3);
  tick();
  tick();
  EXPECT_FALSE(look->tracking());
  EXPECT_EQ(look->drag(), (Vec2{0, 0}));
  Input::moveTouch(2, {960, 360});  // fingers already down do not take over
  tick();
  EXPECT_FALSE(look->tracking());
}

TEST_F(MouseLookTest, SwitchedOffItLeavesTheViewAlone) {
  wake();
  look->SetOn(true);
  Input::beginTouch(1, kCentre);
  tick();
  ASSERT_TRUE(look->tracking());
  look->receiveMessage("SetOn", "false");
  // The finger is still down and moves a quarter of the screen both ways, which would turn the
  // view 3.75 degrees each way if the control were on.
  Input::moveTouch(1, {960, 540});
  tick();
  EXPECT_FALSE(look->tracking());
  EXPECT_NEAR(yaw(), 0, 1e-4f);
  EXPECT_NEAR(pitch(), 0, 1e-4f);
}

}  // namespace
}  // namespace nw::game
