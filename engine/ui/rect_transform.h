#pragma once
// Placement of a UI element inside its parent's rectangle (or the canvas), in canvas units:
// - anchorMin / anchorMax: the corners of the anchor box as fractions of the parent rectangle (0,0 is its
//   bottom-left, 1,1 its top-right); equal anchors pin a point, spread anchors stretch with the parent.
// - sizeDelta: the element's size minus the anchor box's size (its plain size when the anchors are equal).
// - pivot: the point of the element, as fractions of its own size, that anchoredPosition places.
// - anchoredPosition: the pivot's offset from the anchor box's reference point (the box point at the
//   pivot's fractions).
// The object's Transform does not move or size UI elements. Its rotation and scale, and those of the objects
// between it and its canvas, only turn and mirror the element as it is drawn, about its own pivot (a map
// arrow turning with the player; under a parent scaled -1 on x it turns the other way).

#include "engine/core/math.h"
#include "engine/scene/component_types.h"
#include "engine/ui/rect.h"

namespace nw {

class Canvas;

/// Where an element's own x and y axes point on the screen (origin bottom-left, y up), in screen units per
/// element unit: identity for an element neither turned nor mirrored.
struct ScreenAxes {
  Vec2 x{1, 0};
  Vec2 y{0, 1};
  /// An offset from the pivot in the element's own axes, on the screen.
  Vec2 apply(Vec2 v) const { return x * v.x + y * v.y; }
  bool operator==(const ScreenAxes&) const = default;
};

class RectTransform : public Component {
 public:
  NW_COMPONENT(RectTransform)
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};

  template <class V>
  void reflect(V& v) {
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
  }

  /// The element's rectangle in its canvas's units, the canvas's bottom-left at the origin.
  Rect canvasSpaceRect() const;
  /// The element's rectangle on the screen, in pixels (origin bottom-left, y up).
  Rect screenRect() const;
  /// The canvas the element belongs to (the nearest one above it or on it); null when there is none.
  const Canvas* canvas() const;
  /// Pixels per canvas unit for this element (1 without a canvas).
  float scale() const;
  /// How the element is turned and mirrored as it is drawn: the screen-plane part of the rotation and scale
  /// of its transform relative to its root canvas's (to the world without a canvas).
  ScreenAxes screenAxes() const;
};

}  // namespace nw
