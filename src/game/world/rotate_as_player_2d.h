#pragma once
// A minimap element that turns with the player: its rotation about the screen axis follows the player's yaw.

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace nw::game {

class RotateAsPlayer2D : public Behaviour {
 public:
  NW_COMPONENT(RotateAsPlayer2D)

  template <class V>
  void reflect(V&) {}

  void onEnable() override;
  void update() override;

 private:
  Ref<Transform> player;
  Ref<RectTransform> myRect;
};

}  // namespace nw::game
