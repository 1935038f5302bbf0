#pragma once
// The ears of the scene (normally on the camera): 3D sources are heard from its position and turned by its
// orientation. The listener volume is global: it scales every sound, and 0 silences all of them (they go
// on playing, unheard).

#include "engine/scene/component_types.h"

namespace nw {

class AudioListener : public Behaviour {
 public:
  NW_COMPONENT(AudioListener)
  template <class V>
  void reflect(V&) {}

  /// 0..1; 1 at start.
  static float volume();
  /// Clamped to 0..1.
  static void setVolume(float volume);
};

}  // namespace nw
