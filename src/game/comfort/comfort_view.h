#pragma once
// Beside the player's camera: gives it the field of view the player chose, every frame, so a change on
// the settings screen shows at once. Only the player's view: a monster's eyes keep their own lens.

#include "engine/scene/component_types.h"

namespace nw::game {

class ComfortView : public Behaviour {
 public:
  NW_COMPONENT(ComfortView)

  template <class V>
  void reflect(V&) {}

  void lateUpdate() override;
};

}  // namespace nw::game
