/*
 * Resolves a UI object's anchors, pivot and size into a rectangle. canvasSpaceRect() recurses up
 * the parents, ending at a root canvas or where no parent RectTransform exists, and screenRect()
 * multiplies the result by the root canvas's scale. No result is stored, so each call walks the
 * chain again.
 */
#include "engine/ui/rect_transform.h"

#include "engine/input/screen.h"
#include "engine/ui/canvas.h"

namespace nw {

const Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

float RectTransform::scale() const {
  const Canvas* c = canvas();
  return c ? c->rootCanvas().effectiveScale() : 1.0f;
}

ScreenAxes RectTransform::screenAxes() const {
  Mat4 m = transform().localToWorldMatrix();
  // Taken relative to the root canvas, so the canvas's own transform drops out of the axes.
  if (const Canvas* c = canvas()) m = c->rootCanvas().transform().worldToLocalMatrix() * m;
  const Vec3 x = m.multiplyVector({1, 0, 0}), y = m.multiplyVector({0, 1, 0});
  return {{x.x, x.y}, {y.x, y.y}};
}

Rect RectTransform::canvasSpaceRect() const {
  const SceneObject& self = gameObject();
  const Canvas* c = canvas();
  // A canvas that is not nested in another one covers the whole screen.
  if (c && &c->gameObject() == &self && &c->rootCanvas() == c) return c->canvasRect();

  Rect parent;
  const SceneObject* p = self.parent();
  if (const RectTransform* pr = p ? p->getComponent<RectTransform>() : nullptr) {
    parent = pr->canvasSpaceRect();
  } else if (c) {
    parent = c->rootCanvas().canvasRect();
  } else {
    parent = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }

  const float boxX0 = parent.x + anchorMin.x * parent.width;
  const float boxX1 = parent.x + anchorMax.x * parent.width;
  const float boxY0 = parent.y + anchorMin.y * parent.height;
  const float boxY1 = parent.y + anchorMax.y * parent.height;
  // sizeDelta adds to the anchor box: anchors 0 and 1 in a parent 200 wide with sizeDelta.x -20
  // give w 180, while equal anchors leave sizeDelta.x alone.
  const float w = boxX1 - boxX0 + sizeDelta.x;
  const float h = boxY1 - boxY0 + sizeDelta.y;
  const float pivotX = boxX0 + (boxX1 - boxX0) * pivot.x + anchoredPosition.x;
  const float pivotY = boxY0 + (boxY1 - boxY0) * pivot.y + anchoredPosition.y;
  // Steps back from the pivot to the bottom-left corner: there, with parent.x 0, pivot 0.5 and no
  // anchoredPosition, 100 - 90 gives x 10.
  return {pivotX - pivot.x * w, pivotY - pivot.y * h, w, h};
}

Rect RectTransform::screenRect() const {
  Rect r = canvasSpaceRect();
  const float s = scale();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace nw
