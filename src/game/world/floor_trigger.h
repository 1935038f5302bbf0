#pragma once
// A floor boundary volume (tagged "Floor"): names the floors needed once the player has crossed it.

#include "engine/scene/component_types.h"

namespace nw::game {

class FloorTrigger : public Behaviour {
 public:
  NW_COMPONENT(FloorTrigger)
  bool floor0 = false;
  bool floor1 = false;
  bool floor2 = false;

  template <class V>
  void reflect(V& v) {
    v("floor0", floor0);
    v("floor1", floor1);
    v("floor2", floor2);
  }

  /// The player crossed into this boundary.
  void Trigger();
};

}  // namespace nw::game
