#pragma once
// Something a canvas draws: text, an image, a raw picture. Graphics are drawn in canvas order (sortOrder),
// then in hierarchy order, later ones on top. A graphic marked raycastTarget takes the touches that land on
// it (see pointer_router.h): a panel over the screen keeps them from whatever lies beneath.

#include <span>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace nw {

class Graphic : public Behaviour {
 public:
  /// Tint; alpha 0 is invisible.
  Color color = Color::white();
  /// Touches that begin on this graphic stop here, even where it is transparent: the controls under it do
  /// not hear them and the look control leaves them alone. Controls on the same object still get them.
  bool raycastTarget = false;

  /// Keep the list of enabled graphics; a kind of graphic with hooks of its own calls these too.
  void onEnable() override;
  void onDisable() override;
};

/// The enabled graphics, in the order they were enabled (entries of destroyed ones read empty).
std::span<const Ref<Graphic>> enabledGraphics();

}  // namespace nw
