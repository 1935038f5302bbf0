#pragma once
// Pointer routing, run each frame before the behaviours' updates: a touch that begins on a pointer target
// (the topmost one under the finger, see ui_order.h) belongs to that target until the finger lifts; the
// target hears the press, every later frame of the finger, and the release (a button clicks when the
// finger lifts inside it). Buttons, scrollbars and the joystick claim their touches
// (Input::isTouchOverUI), so the look control leaves them alone; a touch that begins elsewhere is free.
// A graphic marked raycastTarget (a panel that covers the screen: a prompt, the pause panel, the map) takes
// the touches that begin on it: the touch is claimed and no target beneath it hears of it, so only the
// panel's own controls, drawn above it, can be pressed.

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/world.h"
#include "engine/ui/pointer_target.h"

namespace nw {

class PointerRouter : public EngineSystem {
 public:
  /// The one router (registerUiComponents installs it).
  static PointerRouter& instance();
  /// What a touch beginning at a screen point (pixels) lands on.
  struct Hit {
    /// The topmost active pointer target there; null when there is none or a raycast-target graphic above
    /// it takes the touch.
    PointerTarget* target = nullptr;
    /// What takes the touch: the target's object, or the raycast-target graphic's; null when nothing does.
    SceneObject* taker = nullptr;
  };
  static Hit hitTest(Vec2 screenPosition);
  /// Whether the finger's touch began on a control that keeps it from the look control.
  static bool isClaimed(int fingerId);
  /// The target that finger's touch belongs to; null when none (or it is gone).
  PointerTarget* targetOf(int fingerId) const;

  void preUpdate() override;
  void sceneUnloaded() override { presses_.clear(); }

 private:
  struct Press {
    int fingerId;
    Ref<PointerTarget> target;
  };
  std::vector<Press> presses_;
};

}  // namespace nw
