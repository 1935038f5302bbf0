#pragma once
// The stun state of a first-person controller: when a stun ends, in seconds of game time. Nothing in the
// game stuns the player yet, so StunTimer stays 0 in play.

#include "engine/scene/component_types.h"

namespace nw::game {

class FirstPersonController : public Behaviour {
 public:
  NW_COMPONENT(FirstPersonController)
  /// Game time at which the stun ends, s.
  float StunTimer = 0;

  template <class V>
  void reflect(V& v) {
    v("StunTimer", StunTimer);
  }

  /// Stuns for `seconds` from now.
  void Stun(float seconds);
};

}  // namespace nw::game
