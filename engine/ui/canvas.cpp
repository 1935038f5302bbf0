/*
 * Derives the pixel scale from the screen size, the screen's extent in canvas units from that
 * scale, and the outermost canvas by walking up the parents.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/input/screen.h"

namespace nw {

float Canvas::effectiveScale() const {
  if (referenceResolution.x > 0 && referenceResolution.y > 0) {
    float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    // Reference 800 x 600 on a 1600 x 600 screen gives w = 1, h = 0; a match of 0.5 yields 2^0.5,
    // about 1.41.
    return std::exp2(lerp(w, h, clamp01(matchWidthOrHeight)));
  }
  return scaleFactor > 0 ? scaleFactor : 1.0f;
}

Rect Canvas::canvasRect() const {
  float s = effectiveScale();
  return {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

const Canvas& Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (SceneObject* o = gameObject().parent(); o; o = o->parent())
    if (const Canvas* c = o->getComponent<Canvas>()) root = c;
  return *root;
}

}  // namespace nw
