/*
 * Holds on to the finger that pressed the area until release, running the scene's bound calls
 * before the code listeners.
 */
#include "engine/ui/touch_area.h"

namespace nw {

void TouchArea::pointerDown(const Touch& touch) {
  if (pressed()) return;  // one finger at a time
  pressedFinger_ = touch.fingerId;
  invokeUiCalls(onPressCalls, "Touch area \"" + gameObject().path() + "\"");
  onPress.invoke();
}

void TouchArea::pointerUp(const Touch& touch, bool) {
  if (touch.fingerId == pressedFinger_) release();
}

void TouchArea::release() {
  if (!pressed()) return;
  // Cleared before the calls, so one that hides the area re-enters release and returns at once
  // instead of reporting twice.
  pressedFinger_ = -1;
  invokeUiCalls(onReleaseCalls, "Touch area \"" + gameObject().path() + "\"");
  onRelease.invoke();
}

}  // namespace nw
