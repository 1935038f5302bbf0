/*
 * Turns one finger's position into a knob offset and two virtual axis values. The first finger
 * down holds the stick until release() runs, and calls carrying another finger's id are ignored.
 */
#include "engine/ui/on_screen_joystick.h"

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace nw {

void OnScreenJoystick::pointerDown(const Touch& touch) {
  if (held()) return;  // a second finger does not take over
  finger_ = touch.fingerId;
  follow(touch.position);
}

void OnScreenJoystick::pointerDrag(const Touch& touch) {
  if (touch.fingerId == finger_) follow(touch.position);
}

void OnScreenJoystick::pointerUp(const Touch& touch, bool) {
  if (touch.fingerId == finger_) release();
}

void OnScreenJoystick::follow(Vec2 screenPosition) {
  const RectTransform* rt = getComponent<RectTransform>();
  if (!rt || movementRange <= 0) return;
  const float scale = rt->scale();
  Vec2 offset = (screenPosition - rt->screenRect().center()) / scale;
  // With range 100, an offset of (300, 400) has length 500 and becomes (60, 80), so value_ is
  // (0.6, 0.8).
  if (offset.magnitude() > movementRange) offset = offset.normalized() * movementRange;
  knob_ = offset;
  value_ = offset / movementRange;
  publish();
}

void OnScreenJoystick::release() {
  finger_ = -1;
  knob_ = Vec2{};
  // Already centred, so hiding an idle joystick leaves the axes unwritten.
  if (value_ == Vec2{}) return;
  value_ = Vec2{};
  publish();
}

void OnScreenJoystick::publish() {
  Input::setVirtualAxis(horizontalAxisName, value_.x);
  Input::setVirtualAxis(verticalAxisName, value_.y);
}

}  // namespace nw
