/*
 * Turns finger movement along the bar into a value and reports its changes; drags go through
 * setValue and so share its clamping and notification.
 */
#include "engine/ui/scrollbar.h"

#include "engine/ui/rect_transform.h"

namespace nw {
namespace {
// Same order as the enumerators of ScrollbarDirection; change both together.
constexpr const char* kDirectionNames[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
}  // namespace

std::span<const char* const> enumNames(ScrollbarDirection) { return kDirectionNames; }

void Scrollbar::setValue(float value) {
  float v = clamp01(value);
  if (v == value_) return;
  // Stored before the listeners run, so value() already gives them the new value.
  value_ = v;
  onValueChanged.invoke(value_);
}

void Scrollbar::pointerDrag(const Touch& touch) {
  if (!interactable) return;
  const RectTransform* rt = getComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  bool horizontal =
      direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
  // The handle's free travel: 200 pixels at size 0.2 leave 160, so an 80 pixel drag moves the
  // value by 0.5.
  float length = (horizontal ? r.width : r.height) * (1 - size_);
  if (length <= 0) return;  // the handle fills the bar: nothing to scroll
  float moved = horizontal ? touch.deltaPosition.x : touch.deltaPosition.y;
  if (direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom)
    moved = -moved;
  setValue(value_ + moved / length);
}

}  // namespace nw
