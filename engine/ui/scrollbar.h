#pragma once
// A scrollbar: a handle of relative `size` (0..1 of the bar) at position `value` (0..1). Dragging the
// handle moves the value; onValueChanged reports every change, from a drag or from setValue.

#include <span>

#include "engine/core/callback.h"
#include "engine/scene/component_types.h"
#include "engine/ui/pointer_target.h"

namespace nw {

/// Where value 0 lies: LeftToRight has 0 at the left, BottomToTop at the bottom, and so on.
enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const char* const> enumNames(ScrollbarDirection);

class Scrollbar : public PointerTarget {
 public:
  NW_COMPONENT(Scrollbar)
  bool interactable = true;
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  Multicast<float> onValueChanged;

  template <class V>
  void reflect(V& v) {
    v("interactable", interactable);
    v("direction", direction);
    v("value", value_);
    v("size", size_);
  }

  float value() const { return value_; }
  /// Clamped to 0..1; listeners hear of it when it changes.
  void setValue(float value);
  float size() const { return size_; }
  /// Clamped to 0..1.
  void setSize(float size) { size_ = clamp01(size); }

  void pointerDrag(const Touch& touch) override;

 private:
  float value_ = 0;
  float size_ = 0.2f;
};

}  // namespace nw
