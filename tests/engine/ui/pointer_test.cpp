// Touches on buttons, touch areas and the joystick; the axes they and the keys feed.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/touch_area.h"
#include "ui_fixture.h"

namespace nw {
namespace {

// Sets up a door button, a look area and a joystick on one canvas, none of them overlapping. Tests
// call wake() themselves, which lets them add objects or change the canvas first.
class PointerTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = makeCanvas();
    // The button covers x 100 to 200 and y 100 to 150. Many of the tests touch it at (150, 120).
    button = place<Button>(canvas, "Door", {100, 100}, {100, 50});
    button->onClick.add([this] { ++clicks; });
    // The look area takes the full height of the 1280 x 720 screen from x = 400 to the right edge.
    lookArea = place<TouchArea>(canvas, "LookArea", {400, 0}, {880, 720});
    joystick = place<OnScreenJoystick>(canvas, "Joystick", {0, 300}, {200, 200});  // centre (100, 400)
  }
  SceneObject* canvas = nullptr;
  Button* button = nullptr;
  TouchArea* lookArea = nullptr;
  OnScreenJoystick* joystick = nullptr;
  int clicks = 0;
};

// A click needs a touch that both begins and ends on a button that is active, enabled and
// interactable. Each case varies one of these conditions.
TEST_F(PointerTest, ButtonClicksOnlyWhenReachableAndInteractable) {
  struct Case {
    const char* name;
    bool interactable, enabled, active;
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"tap inside", true, true, true, {150, 120}, {160, 125}, 1},
      {"lifted outside", true, true, true, {150, 120}, {300, 300}, 0},
      {"began elsewhere, lifted on it", true, true, true, {300, 300}, {150, 120}, 0},
      {"not interactable", false, true, true, {150, 120}, {150, 120}, 0},
      {"component disabled", true, false, true, {150, 120}, {150, 120}, 0},
      {"object inactive", true, true, false, {150, 120}, {150, 120}, 0},
  };
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    // All three switches are set in every case, so none depends on the state the one before it
    // left behind.
    button->interactable = c.interactable;
    button->setEnabled(c.enabled);
    button->gameObject().setActive(c.active);
    tap(c.down, c.up);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(button->click(), c.interactable && c.enabled && c.active)
        << "click() from code follows the same rule";
    // click() ignores where the finger was. In "lifted outside" the tap gives 0 clicks and the
    // call from code then adds 1.
    EXPECT_EQ(clicks, c.clicks + (c.interactable && c.enabled && c.active ? 1 : 0));
  }
}

// The finger goes down and up on the same spot, so only the hiding in between tells this from an
// ordinary tap.
TEST_F(PointerTest, ButtonHiddenWhileHeldDoesNotClickWhenShownAgain) {
  wake();
  Input::beginTouch(1, {150, 120});
  step();
  EXPECT_TRUE(button->pressed());
  button->gameObject().setActive(false);
  // This step runs while the button is hidden. The button is shown again before the finger lifts,
  // so the press must already have been forgotten.
  step();
  button->gameObject().setActive(true);
  Input::endTouch(1, {150, 120});
  step();
  EXPECT_EQ(clicks, 0);
}

// A touch is claimed or left free by where it begins. The look area does not count as UI here, so
// a touch on it stays free for the look control.
TEST_F(PointerTest, TouchesThatBeginOnControlsAreKeptFromTheLookControl) {
  struct Case {
    const char* name;
    Vec2 at;
    bool overUI;
    bool lookAreaPressed;
  };
  const Case cases[] = {
      {"on a button", {150, 120}, true, false},
      {"on the joystick", {100, 400}, true, false},
      {"on the look area", {800, 400}, false, true},
      {"on nothing", {300, 650}, false, false},
  };
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::beginTouch(7, c.at);
    step();
    EXPECT_EQ(Input::isTouchOverUI(7), c.overUI);
    EXPECT_EQ(lookArea->pressed(), c.lookAreaPressed);
    // Dragging onto the look area later does not free a claimed touch.
    Input::moveTouch(7, {900, 300});
    step();
    // By now the finger is over the look area in every case, yet the answer is still the one from
    // where it began.
    EXPECT_EQ(Input::isTouchOverUI(7), c.overUI);
    Input::endTouch(7);
    step();
    EXPECT_FALSE(lookArea->pressed());
    // One more step passes before the next case begins a touch with the same id.
    step();
  }
  // A button that cannot click still keeps its touches from the look control.
  button->interactable = false;
  Input::beginTouch(8, {150, 120});
  step();
  // Otherwise a locked button would turn the view when touched.
  EXPECT_TRUE(Input::isTouchOverUI(8));
}

// The overlay's button covers x 120 to 170 and y 110 to 160, so (150, 120) lies on both buttons
// and the canvas order has to decide.
TEST_F(PointerTest, TopmostCanvasTakesTheTouch) {
  SceneObject* overlay = makeCanvas("Overlay");
  overlay->getComponent<Canvas>()->sortOrder = 5;
  int overlayClicks = 0;
  place<Button>(overlay, "Close", {120, 110}, {50, 50})->onClick.add([&] { ++overlayClicks; });
  wake();
  tap({150, 120}, {150, 120});
  EXPECT_EQ(overlayClicks, 1);
  EXPECT_EQ(clicks, 0);
  // A disabled canvas no longer takes touches, so the same tap now reaches the button beneath it.
  overlay->getComponent<Canvas>()->setEnabled(false);
  tap({150, 120}, {150, 120});
  EXPECT_EQ(overlayClicks, 1);
  EXPECT_EQ(clicks, 1);
}

// The panel is made after the fixture's controls on the same canvas, which puts it above them; its
// own button, as its child, is above the panel in turn.
TEST_F(PointerTest, ARaycastTargetPanelTakesTheTouchesThatLandOnIt) {
  // A screen-wide panel above the button, the look area and the joystick, with a button of its own.
  SceneObject* panel = make("Prompt", canvas);
  auto* rt = panel->addComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  auto* dimmer = panel->addComponent<Image>();
  int okClicks = 0;
  place<Button>(panel, "Ok", {600, 300}, {100, 50})->onClick.add([&] { ++okClicks; });
  struct Case {
    const char* name;
    bool raycastTarget;
    Vec2 at;
    int clicks, okClicks;
    bool overUI, lookAreaPressed, joystickHeld;
  };
  // With raycastTarget on, the panel claims a touch anywhere but passes no click on to what it
  // covers; only Ok, at x 600 to 700 and y 300 to 350, still works. With it off, the results are
  // those of the controls beneath: a click on the door, or a press on the look area that is not
  // over UI.
  const Case cases[] = {
      {"panel over a button", true, {150, 120}, 0, 0, true, false, false},
      {"panel over the look area", true, {800, 500}, 0, 0, true, false, false},
      {"panel over the joystick", true, {100, 400}, 0, 0, true, false, false},
      {"the panel's own button", true, {650, 325}, 0, 1, true, false, false},
      {"a picture that takes no touches", false, {150, 120}, 1, 0, true, false, false},
      {"a picture over the look area", false, {800, 500}, 0, 0, false, true, false},
  };
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dimmer->raycastTarget = c.raycastTarget;
    clicks = okClicks = 0;
    Input::beginTouch(3, c.at);
    step();
    EXPECT_EQ(Input::isTouchOverUI(3), c.overUI);
    EXPECT_EQ(lookArea->pressed(), c.lookAreaPressed);
    EXPECT_EQ(joystick->held(), c.joystickHeld);
    Input::endTouch(3, c.at);
    // The clicks are counted only after the end of the touch has been stepped, because a click
    // comes on lifting.
    step(2);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(okClicks, c.okClicks);
  }
  // Hidden, the panel takes nothing.
  panel->setActive(false);
  tap({150, 120}, {150, 120});
  EXPECT_EQ(clicks, 1);
}

// The backdrop fills the screen and comes after the door button, so it is on top. Its Image and
// Button share one object, and the image must not keep the touch from the button.
TEST_F(PointerTest, AControlOnThePanelsOwnObjectGetsTheTouch) {
  auto* own = place<Button>(canvas, "Backdrop", {0, 0}, {1280, 720});
  int ownClicks = 0;
  own->onClick.add([&] { ++ownClicks; });
  own->gameObject().addComponent<Image>()->raycastTarget = true;
  wake();
  tap({150, 120}, {150, 120});
  EXPECT_EQ(ownClicks, 1);
  EXPECT_EQ(clicks, 0);
}

// tapButtonOn aims at the button's centre and reports what it met there, so a cover matters only
// if it lies over that point and takes touches.
TEST_F(PointerTest, ATapAtAButtonsCentreReachesOnlyAnUncoveredButton) {
  SceneObject* cover = make("Cover", canvas);
  auto* rt = cover->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {140, 110};
  rt->sizeDelta = {30, 30};  // over the door button's centre (150, 125)
  auto* picture = cover->addComponent<Image>();
  wake();

  picture->raycastTarget = false;
  ButtonTap tap = UI::tapButtonOn("Door");
  EXPECT_EQ(tap.result, TapResult::Clicked) << "a picture that takes no touches covers nothing";
  EXPECT_EQ(clicks, 1);

  picture->raycastTarget = true;
  tap = UI::tapButtonOn("Door");
  EXPECT_EQ(tap.result, TapResult::Covered);
  // The cover is named by its path from the canvas, which tells apart objects that share a name.
  EXPECT_EQ(tap.coveredBy, "Canvas/Cover");
  EXPECT_EQ(clicks, 1) << "a covered button does not click";

  cover->setActive(false);
  place<Button>(canvas, "Over", {100, 100}, {100, 50});  // a later button on the same spot is on top
  // The new button was made after the scene had been woken, so the scene is woken once more before
  // the next tap.
  world().wakeActiveScene();
  tap = UI::tapButtonOn("Door");
  EXPECT_EQ(tap.result, TapResult::Covered);
  EXPECT_EQ(tap.coveredBy, "Canvas/Over");
  EXPECT_EQ(UI::tapButtonOn("Nothing").result, TapResult::Missing);
  EXPECT_EQ(clicks, 1);
}

// Letters and arrows feed the same two axes. Opposite keys cancel, -1 + 1 = 0, while W and D
// together give a full 1 on both axes and are not shortened to a unit diagonal.
TEST_F(PointerTest, AxesFromKeys) {
  struct Case {
    std::vector<KeyCode> keys;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{KeyCode::D}, 1, 0},          {{KeyCode::LeftArrow}, -1, 0},    {{KeyCode::W}, 0, 1},
      {{KeyCode::DownArrow}, 0, -1}, {{KeyCode::A, KeyCode::D}, 0, 0}, {{KeyCode::W, KeyCode::D}, 1, 1},
  };
  wake();
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) Input::pressKey(k);
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), c.horizontal) << keyName(c.keys[0]);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), c.vertical) << keyName(c.keys[0]);
    for (KeyCode k : c.keys) Input::releaseKey(k);
    step(2);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0);
  }
}

// The deflection is the finger's offset from the centre divided by a range of 100: 50 to the right
// gives 0.5, and 80 to the left gives -0.8.
TEST_F(PointerTest, JoystickFeedsAxesByDeflection) {
  struct Case {
    Vec2 finger;
    float horizontal, vertical;
  };
  // At (200, 500) the offset (100, 100) is about 141 long. It is cut to 100 with its direction
  // kept, so each axis gets about 0.707 and not 1. At (100, 700) the finger has left the
  // joystick's square but still steers it.
  const Case cases[] = {
      {{100, 400}, 0, 0},
      {{150, 400}, 0.5f, 0},
      {{100, 300}, 0, -1},
      {{100, 700}, 0, 1},
      {{200, 500}, 0.70710678f, 0.70710678f},  // beyond the range: held at full length
      {{20, 400}, -0.8f, 0},
  };
  wake();
  // The touch has to begin on the joystick; the cases then only move this one finger.
  Input::beginTouch(2, {100, 400});
  step();
  for (const Case& c : cases) {
    Input::moveTouch(2, c.finger);
    step();
    EXPECT_NEAR(Input::getAxis("Horizontal"), c.horizontal, 1e-5) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(Input::getAxis("Vertical"), c.vertical, 1e-5) << c.finger.x << "," << c.finger.y;
  }
  // Keys add to the joystick, clamped to -1..1.
  Input::pressKey(KeyCode::D);
  step();
  // The loop's last case left the joystick at -0.8, and the key adds 1.
  EXPECT_NEAR(Input::getAxis("Horizontal"), 0.2f, 1e-5);
  Input::releaseKey(KeyCode::D);
  Input::endTouch(2);
  step(2);
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0) << "lifting the finger centres the joystick";
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);
}

TEST_F(PointerTest, JoystickHiddenWhileHeldLetsGo) {
  wake();
  Input::beginTouch(2, {100, 400});
  step();
  Input::moveTouch(2, {100, 500});
  step();
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1);
  joystick->gameObject().setActive(false);
  // No step comes between the hiding and this check, so deactivating the joystick has to clear the
  // axis itself.
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);
  joystick->gameObject().setActive(true);
  // The finger was never lifted and is still over the joystick. Only a new touch may take hold of
  // it.
  Input::moveTouch(2, {100, 450});
  step();
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0) << "the old finger does not take it back";
}

TEST_F(PointerTest, JoystickRangeIsInCanvasUnits) {
  canvas->getComponent<Canvas>()->referenceResolution = {2560, 1440};  // 1280 x 720 screen: 0.5 px per unit
  wake();
  Input::beginTouch(2, {50, 200});  // the centre (100, 400) in canvas units
  step();
  Input::moveTouch(2, {75, 200});
  step();
  // 25 pixels are 50 canvas units, and 50 / 100 = 0.5. Measured in pixels the result would be
  // 0.25.
  EXPECT_NEAR(Input::getAxis("Horizontal"), 0.5f, 1e-5);
}

// Three buttons share the name "Door": the fixture's, a locked one inside Panel, and a second one
// on the canvas.
TEST_F(PointerTest, ClickButtonOnFindsTheFirstButtonThatWouldClick) {
  SceneObject* panel = make("Panel", canvas);
  auto* locked = place<Button>(panel, "Door", {0, 0}, {10, 10});
  locked->interactable = false;
  int secondClicks = 0;
  auto* second = place<Button>(canvas, "Door", {0, 0}, {10, 10});
  second->onClick.add([&] { ++secondClicks; });
  wake();

  EXPECT_TRUE(UI::clickButtonOn("Door"));
  EXPECT_EQ(clicks, 1) << "the first one in scene order";
  button->gameObject().setActive(false);
  EXPECT_TRUE(UI::clickButtonOn("Door"));
  EXPECT_EQ(secondClicks, 1) << "an inactive and a non-interactable button are passed over";
  second->setEnabled(false);
  // With the last usable button disabled there is nothing left to click, and the call reports that
  // with false.
  EXPECT_FALSE(UI::clickButtonOn("Door"));
  EXPECT_FALSE(UI::clickButtonOn("Nothing"));
  // One click for each of the two successful calls; the failed ones added none.
  EXPECT_EQ(clicks + secondClicks, 2);
}

}  // namespace
}  // namespace nw
