#pragma once
// A scroll view: a viewport (the view's own rectangle, clipped by a RectMask on it) onto a taller content
// element, with a vertical scrollbar bound to it. Dragging on the view, the mouse wheel over it and the
// scrollbar all move the same position; the scrollbar's handle shows how much of the content is in view.
//
// The content is placed at the viewport's top, stretched across its width (its anchors and pivot are set
// here). With `fitToText` the content is as tall as the Text on it, wrapped to its width, measured with
// the standard font's measures, so the height is the same with or without a window.

#include "engine/core/math.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace nw {

class ScrollView : public PointerTarget {
 public:
  NW_COMPONENT(ScrollView)
  Ref<RectTransform> content;
  /// Optional; BottomToTop, value 1 at the top of the content.
  Ref<Scrollbar> verticalScrollbar;
  /// Optional: the scrollbar's handle, placed inside the scrollbar by its value and size.
  Ref<RectTransform> scrollbarHandle;
  /// Content height follows the Text on the content.
  bool fitToText = true;
  /// Canvas units added below the text.
  float padding = 0;
  /// Canvas units one wheel notch scrolls.
  float wheelStep = 60;

  template <class V>
  void reflect(V& v) {
    v("content", content);
    v("verticalScrollbar", verticalScrollbar);
    v("scrollbarHandle", scrollbarHandle);
    v("fitToText", fitToText);
    v("padding", padding);
    v("wheelStep", wheelStep);
  }

  /// 1 at the top of the content, 0 at its bottom.
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float value);
  /// Canvas units the content reaches beyond the viewport (0 when it fits).
  float scrollRange() const;
  /// The content's height and the viewport's, canvas units, as last laid out.
  float contentHeight() const { return contentHeight_; }
  float viewportHeight() const { return viewportHeight_; }

  /// Shown again: back at the top.
  void onEnable() override { setVerticalNormalizedPosition(1); }
  void update() override;
  void lateUpdate() override { layout(); }
  void pointerDrag(const Touch& touch) override;

  /// Sizes and places the content, the scrollbar's size and the handle from the current position.
  void layout();

 private:
  void scrollBy(float canvasUnits);

  float position_ = 1;
  float contentHeight_ = 0;
  float viewportHeight_ = 0;
};

}  // namespace nw
