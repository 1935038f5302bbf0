#pragma once
// A UI element that touches can land on: buttons, scrollbars, touch areas and the on-screen joystick.
// The pointer routing (pointer_router.h) gives a touch that begins on an element's rectangle to the
// topmost such element and keeps feeding it that finger until it lifts.

#include "engine/input/touch.h"
#include "engine/scene/component.h"

namespace nw {

class PointerTarget : public Behaviour {
 public:
  /// A touch began on this element.
  virtual void pointerDown(const Touch&) {}
  /// The finger that began here is still down (moved or not).
  virtual void pointerDrag(const Touch&) {}
  /// That finger lifted; `inside` tells whether it lifted within this element's rectangle.
  virtual void pointerUp(const Touch&, bool /*inside*/) {}
  /// That finger's touch was taken away by the system.
  virtual void pointerCancel() {}
  /// Whether a touch that begins here is kept from the look control (Input::isTouchOverUI).
  virtual bool claimsTouch() const { return true; }
};

}  // namespace nw
