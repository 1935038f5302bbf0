#pragma once
// The on-screen joystick: a finger that goes down on its rectangle drags the knob away from the
// rectangle's centre, up to movementRange; the knob's offset divided by that range feeds the named axes
// ("Horizontal", "Vertical" by default) in −1..1. Lifting the finger, or hiding the joystick, centres the
// knob and sets both axes back to 0.

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component_types.h"
#include "engine/ui/pointer_target.h"

namespace nw {

class OnScreenJoystick : public PointerTarget {
 public:
  NW_COMPONENT(OnScreenJoystick)
  /// Canvas units from the centre to full deflection.
  float movementRange = 100;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";

  template <class V>
  void reflect(V& v) {
    v("movementRange", movementRange);
    v("horizontalAxisName", horizontalAxisName);
    v("verticalAxisName", verticalAxisName);
  }

  /// The knob's offset from the centre in canvas units (for drawing); zero when no finger is on it.
  Vec2 knobOffset() const { return knob_; }
  /// −1..1 on each axis.
  Vec2 value() const { return value_; }
  bool held() const { return finger_ >= 0; }

  void pointerDown(const Touch& touch) override;
  void pointerDrag(const Touch& touch) override;
  void pointerUp(const Touch& touch, bool inside) override;
  void pointerCancel() override { release(); }
  void onDisable() override { release(); }

 private:
  void follow(Vec2 screenPosition);
  void release();
  void publish();
  int finger_ = -1;
  Vec2 knob_;
  Vec2 value_;
};

}  // namespace nw
