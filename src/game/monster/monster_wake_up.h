#pragma once
// A scripted wake-up volume (tagged "MonsterWakeUp"): sets off its correspondents once.

#include <vector>

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "src/game/world/triggerable.h"

namespace nw::game {

class MonsterWakeUp : public Behaviour {
 public:
  NW_COMPONENT(MonsterWakeUp)
  std::vector<Ref<Triggerable>> correspondents;

  template <class V>
  void reflect(V& v) {
    v("correspondents", correspondents);
  }

  /// Triggers every correspondent in order, then switches the volume off: it fires once.
  void Trigger();
};

}  // namespace nw::game
