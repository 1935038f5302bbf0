/*
 * Drives Input with injected touches, keys and axis values and checks what a game would read frame
 * by frame. Touches and key changes wait until step() runs the next frame, so the tests alternate
 * between injecting, stepping and reading. Began, Ended and a key's down and up flags each last
 * one frame.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/input/screen.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

class InputTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Input keeps its state in one place for the whole process, so a key or touch from an earlier
    // test would still be there.
    Input::reset();
    registerInputComponents();
  }
  // Looks a finger up by its id, because its index can shift when another touch ends. The result
  // is null when the finger has no touch in this frame; fetch it again after each step(), as the
  // list changes.
  const Touch* touch(int finger) {
    for (const Touch& t : Input::touches())
      if (t.fingerId == finger) return &t;
    return nullptr;
  }
};

TEST_F(InputTest, TouchMovesThroughItsPhasesOneFrameAtATime) {
  Input::beginTouch(3, {100, 200});
  EXPECT_EQ(Input::touchCount(), 0) << "injected events wait for the next frame";
  step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).fingerId, 3);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
  Input::moveTouch(3, {110, 190});
  Input::moveTouch(3, {130, 180});
  // Both moves fall into one frame and merge: the last position wins and the delta spans the whole
  // way, (130, 180) - (100, 200) = (30, -20).
  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::getTouch(0).position, (Vec2{130, 180}));
  EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{30, -20}));
  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{0, 0}));
  Input::endTouch(3, {140, 180});
  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::getTouch(0).position, (Vec2{140, 180}));
  step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, QuickTapBetweenFramesIsStillSeenBeganThenEnded) {
  Input::beginTouch(0, {10, 10});
  Input::moveTouch(0, {12, 10});
  Input::endTouch(0);
  Input::beginTouch(1, {50, 50});
  // Finger 0 goes down, moves and lifts before this frame. It is reported as Began at its moved
  // position, and its Ended waits a frame, so code looking for either phase sees both.
  step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(touch(0)->position, (Vec2{12, 10}));
  EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
  step();
  EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(touch(1)->phase, TouchPhase::Stationary);
  // The same finger down again right after lifting: a new touch in the following frame.
  Input::endTouch(1);
  Input::beginTouch(1, {60, 60});
  step();
  EXPECT_EQ(touch(0), nullptr);
  EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);
  step();
  ASSERT_NE(touch(1), nullptr);
  EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
  EXPECT_EQ(touch(1)->position, (Vec2{60, 60}));
}

TEST_F(InputTest, KeysGoDownHoldAndUp) {
  Input::pressKey(KeyCode::E);
  step();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::E));
  EXPECT_TRUE(Input::getKey(KeyCode::E));
  step();
  EXPECT_FALSE(Input::getKeyDown(KeyCode::E));
  EXPECT_TRUE(Input::getKey(KeyCode::E));
  Input::releaseKey(KeyCode::E);
  step();
  EXPECT_TRUE(Input::getKeyUp(KeyCode::E));
  EXPECT_FALSE(Input::getKey(KeyCode::E));

  // A tap presses and releases in one call, yet down and up are seen in two consecutive frames.
  Input::tapKey(KeyCode::U);
  step();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::U));
  EXPECT_FALSE(Input::getKeyUp(KeyCode::U));
  step();
  EXPECT_FALSE(Input::getKeyDown(KeyCode::U));
  EXPECT_FALSE(Input::getKey(KeyCode::U));
  EXPECT_TRUE(Input::getKeyUp(KeyCode::U));
  step();
  EXPECT_FALSE(Input::getKeyUp(KeyCode::U));
}

TEST_F(InputTest, AxesCombineKeysJoystickAndOverride) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    float joystickH, joystickV;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {"nothing", {}, 0, 0, 0, 0},
      {"W forward", {KeyCode::W}, 0, 0, 0, 1},
      {"down arrow back", {KeyCode::DownArrow}, 0, 0, 0, -1},
      {"A left, D right cancel", {KeyCode::A, KeyCode::D}, 0, 0, 0, 0},
      {"A and left arrow count once", {KeyCode::A, KeyCode::LeftArrow}, 0, 0, -1, 0},
      {"diagonal", {KeyCode::D, KeyCode::W}, 0, 0, 1, 1},
      {"joystick alone", {}, 0.25f, -0.5f, 0.25f, -0.5f},
      {"key plus joystick clamps", {KeyCode::RightArrow}, 0.5f, 0, 1, 0},
      {"key against joystick", {KeyCode::S}, 0, 0.75f, 0, -0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the keys and joystick values of the previous case, which would otherwise add to this
    // one.
    Input::reset();
    for (KeyCode k : c.keys) Input::pressKey(k);
    Input::setVirtualAxis("Horizontal", c.joystickH);
    Input::setVirtualAxis("Vertical", c.joystickV);
    step();
    // Opposite keys sum to 0, two keys for one direction count once, and the joystick is added
    // before the clamp to -1..1: 1 + 0.5 gives 1, and -1 + 0.75 gives -0.25.
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), c.vertical);
  }

  // Overrides act without a step(). The state is still that of the last case, so clearing the
  // override brings back its -0.25.
  Input::setAxisOverride("Vertical", 0.3f);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.3f) << "an override replaces keys and joystick";
  Input::setAxisOverride("Vertical", 4);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1);
  Input::clearAxisOverride("Vertical");
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.25f);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0);
}

TEST_F(InputTest, KeyNamesReadBackAndScreenIsSettable) {
  // Value 0 is left out; a key added before Count joins the round trip by itself.
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    auto k = static_cast<KeyCode>(i);
    EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
  }
  EXPECT_EQ(keyFromName("space"), KeyCode::Space);
  EXPECT_EQ(keyFromName("e"), KeyCode::E);
  EXPECT_EQ(keyFromName("Banana"), std::nullopt);
  EXPECT_EQ(keyFromName(""), std::nullopt);

  Screen::reset();
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  Screen::setSize(720, 1600);
  Screen::setOrientation(ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1600);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  // Screen is shared as well, so its defaults are put back for later tests.
  Screen::reset();
}

}  // namespace
}  // namespace nw
