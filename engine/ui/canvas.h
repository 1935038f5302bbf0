#pragma once
// A screen-space overlay canvas: the root of a tree of UI elements drawn over the 3D view. Its elements are
// laid out in canvas units; with a reference resolution the canvas scales them so that layout made for that
// resolution fits any screen (scale = the screen's width ratio and height ratio, blended in log space by
// matchWidthOrHeight: 0 follows width, 1 height). Canvases with a higher sortOrder are drawn on top and get
// touches first.

#include "engine/core/math.h"
#include "engine/scene/component_types.h"
#include "engine/ui/rect.h"

namespace nw {

class Canvas : public Behaviour {
 public:
  NW_COMPONENT(Canvas)
  int sortOrder = 0;
  /// Pixels the layout was made for; (0, 0) means unscaled (scaleFactor applies).
  Vec2 referenceResolution{0, 0};
  /// 0..1: how much the height ratio, rather than the width ratio, sets the scale.
  float matchWidthOrHeight = 0;
  /// Pixels per canvas unit when no reference resolution is set.
  float scaleFactor = 1;

  template <class V>
  void reflect(V& v) {
    v("sortOrder", sortOrder);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
  }

  /// Pixels per canvas unit for the current screen size.
  float effectiveScale() const;
  /// The whole screen in canvas units.
  Rect canvasRect() const;
  /// The outermost canvas this one sits in (itself when it is not nested).
  const Canvas& rootCanvas() const;
};

}  // namespace nw
