#pragma once
// A button: a touch that begins on it and lifts inside it clicks it, as does click() from code. A button
// that is not interactable (or not active and enabled) does not click; it still keeps the touches that
// begin on it from the look control.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/scene/component_types.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/ui_call.h"

namespace nw {

class Button : public PointerTarget {
 public:
  NW_COMPONENT(Button)
  bool interactable = true;
  /// Calls bound in scene data, made on every click before the listeners of onClick.
  std::vector<UiCall> onClickCalls;
  /// Listeners added in code.
  Multicast<> onClick;

  template <class V>
  void reflect(V& v) {
    v("interactable", interactable);
    v("onClick", onClickCalls);
  }

  /// Clicks when the button is active, enabled and interactable; returns whether it clicked.
  bool click();
  /// A finger is down on the button (for the pressed look).
  bool pressed() const { return pressedFinger_ >= 0; }

  void pointerDown(const Touch& touch) override;
  void pointerUp(const Touch& touch, bool inside) override;
  void pointerCancel() override { pressedFinger_ = -1; }
  void onDisable() override { pressedFinger_ = -1; }

 private:
  int pressedFinger_ = -1;
};

/// The first button that would click: active, enabled and interactable, on an active object named
/// `objectName` (objects in scene order, depth-first, the persistent objects last). Null when there is none.
Button* findButtonOnObject(std::string_view objectName);

/// How a tap at a button's centre went.
enum class TapResult { Clicked, Covered, Missing };

struct ButtonTap {
  TapResult result = TapResult::Missing;
  /// When covered: the path of the object that took the touch; empty when nothing under the centre would
  /// (the button is off every drawn canvas).
  std::string coveredBy;
};

namespace UI {
/// Clicks the button findButtonOnObject(objectName) finds, from code: whatever covers it. False when no such
/// button is there; nothing is clicked then.
bool clickButtonOn(std::string_view objectName);
/// A tap at the centre of the button findButtonOnObject(objectName) finds, as a finger would make it there:
/// the button clicks when the touch would reach it (pointer_router.h); when a panel or another control
/// above it would take the touch instead, nothing is clicked and the tap is Covered. Missing when there is
/// no such button. Keyboard shortcuts and the scripted clicks of the headless runs use this.
ButtonTap tapButtonOn(std::string_view objectName);
}  // namespace UI

}  // namespace nw
