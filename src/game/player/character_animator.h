#pragma once
// Plays the hands' "Run" while the body moves.

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class characteranimator : public Behaviour {
 public:
  NW_COMPONENT(characteranimator)
  template <class V>
  void reflect(V&) {}

  void start() override;
  void update() override;

 private:
  Ref<Animator> hands_;
  Ref<CharacterController> controller_;
};

}  // namespace nw::game
