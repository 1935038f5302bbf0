/*
 * Turns wheel and drag movement into a position from 0 to 1 and places the content and the handle
 * by it. Both inputs go through scrollBy, which divides by the range known from the last layout,
 * and then through setVerticalNormalizedPosition, which lays out again. When a scrollbar is bound
 * its value is the position and position_ only follows it, so the layout in lateUpdate picks up
 * drags made on the bar.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace nw {

float ScrollView::verticalNormalizedPosition() const {
  if (const Scrollbar* bar = verticalScrollbar.get()) return bar->value();
  return position_;
}

void ScrollView::setVerticalNormalizedPosition(float value) {
  position_ = clamp01(value);
  if (Scrollbar* bar = verticalScrollbar.get()) bar->setValue(position_);
  layout();
}

float ScrollView::scrollRange() const { return std::max(0.0f, contentHeight_ - viewportHeight_); }

void ScrollView::scrollBy(float canvasUnits) {
  const float range = scrollRange();
  if (range <= 0) return;
  // With a range of 300, 30 canvas units move the position by 0.1.
  setVerticalNormalizedPosition(verticalNormalizedPosition() + canvasUnits / range);
}

void ScrollView::update() {
  const Vec2 wheel = Input::mouseScrollDelta();
  if (wheel.y == 0) return;
  const RectTransform* rt = getComponent<RectTransform>();
  if (!rt || !rt->screenRect().contains(Input::mouseScrollPosition())) return;
  scrollBy(wheel.y * wheelStep);  // turning the wheel up moves towards the top
}

void ScrollView::pointerDrag(const Touch& touch) {
  const RectTransform* rt = getComponent<RectTransform>();
  // The division turns screen pixels into canvas units, so the scale must be positive.
  if (!rt || rt->scale() <= 0) return;
  // Content follows the finger: dragging up shows what lies below.
  scrollBy(-touch.deltaPosition.y / rt->scale());
}

void ScrollView::layout() {
  const RectTransform* view = getComponent<RectTransform>();
  RectTransform* c = content.get();
  if (!view || !c) return;
  const Rect viewRect = view->canvasSpaceRect();
  viewportHeight_ = viewRect.height;
  c->anchorMin = {0, 1};
  c->anchorMax = {1, 1};
  c->pivot = {0.5f, 1};
  if (fitToText) {
    if (const Text* text = c->getComponent<Text>()) {
      // The anchors span the viewport's width, so sizeDelta.x is the difference from it: 400 with
      // -20 wraps at 380.
      const float width = viewRect.width + c->sizeDelta.x;
      c->sizeDelta.y = measureTextHeight(*text, width, view->scale()) + padding;
    }
  }
  // Both vertical anchors are 1, so sizeDelta.y is the full height. It must be read after the text
  // has been measured.
  contentHeight_ = c->sizeDelta.y;
  const float range = scrollRange();
  float value = verticalNormalizedPosition();
  if (range <= 0) value = 1;
  position_ = value;
  // Raises the content from the viewport's top: a range of 300 at value 0.25 lifts it by 225.
  c->anchoredPosition = {c->anchoredPosition.x, (1 - value) * range};

  const float size = contentHeight_ > 0 ? std::min(1.0f, viewportHeight_ / contentHeight_) : 1;
  if (Scrollbar* bar = verticalScrollbar.get()) {
    bar->direction = ScrollbarDirection::BottomToTop;
    bar->setSize(size);
    bar->interactable = range > 0;
  }
  if (RectTransform* handle = scrollbarHandle.get()) {
    // The handle's lower edge as a fraction of the bar: size 0.25 at value 1 covers 0.75 to 1.
    const float bottom = (1 - size) * value;
    handle->anchorMin = {0, bottom};
    handle->anchorMax = {1, bottom + size};
    handle->sizeDelta = {0, 0};
    handle->anchoredPosition = {0, 0};
  }
}

}  // namespace nw
