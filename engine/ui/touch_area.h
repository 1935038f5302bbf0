#pragma once
// An area that reports when a finger goes down on it and when that finger lifts, for controls that read
// the touches themselves (the look control is switched on while its area is pressed). It does not keep the
// touch from them. Hiding the area while it is pressed counts as a release.

#include <vector>

#include "engine/core/callback.h"
#include "engine/scene/component_types.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/ui_call.h"

namespace nw {

class TouchArea : public PointerTarget {
 public:
  NW_COMPONENT(TouchArea)
  std::vector<UiCall> onPressCalls;
  std::vector<UiCall> onReleaseCalls;
  Multicast<> onPress;
  Multicast<> onRelease;

  template <class V>
  void reflect(V& v) {
    v("onPress", onPressCalls);
    v("onRelease", onReleaseCalls);
  }

  bool pressed() const { return pressedFinger_ >= 0; }

  bool claimsTouch() const override { return false; }
  void pointerDown(const Touch& touch) override;
  void pointerUp(const Touch& touch, bool inside) override;
  void pointerCancel() override { release(); }
  void onDisable() override { release(); }

 private:
  void release();
  int pressedFinger_ = -1;
};

}  // namespace nw
