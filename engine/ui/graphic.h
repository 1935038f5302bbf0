#pragma once
// Something a canvas draws: text, an image, a raw picture. Graphics are drawn in canvas order (sortOrder),
// then in hierarchy order, later ones on top.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace nw {

class Graphic : public Behaviour {
 public:
  /// Tint; alpha 0 is invisible.
  Color color = Color::white();
};

}  // namespace nw
