#pragma once
// A full-screen frame that shows a stun: solid while a second or more is left, fading out over the last
// second, transparent without one.

#include "engine/core/math.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "src/game/player/first_person_controller.h"

namespace nw::game {

class StunHitVisualEffect : public Behaviour {
 public:
  NW_COMPONENT(StunHitVisualEffect)
  Ref<FirstPersonController> FPC;
  Color Solid = Color::white();
  Color Transparent = Color::clear();

  template <class V>
  void reflect(V& v) {
    v("FPC", FPC);
    v("Solid", Solid);
    v("Transparent", Transparent);
  }

  void start() override;
  void update() override;

 private:
  Ref<Image> StunRamka;
  float RealTimer = 0;  // seconds of stun left
};

}  // namespace nw::game
