#pragma once
// Hides the developer's cheat controls (reset, money) when the menu wakes, so they never show in play.

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class CheatActivator : public Behaviour {
 public:
  NW_COMPONENT(CheatActivator)
  std::vector<Ref<SceneObject>> cheats;

  template <class V>
  void reflect(V& v) {
    v("cheats", cheats);
  }
  void awake() override;
};

}  // namespace nw::game
