#pragma once
// Plays one randomly chosen sound, once, a second of game time after its object's first frame.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace nw::game {

class RandomSound : public Behaviour {
 public:
  NW_COMPONENT(RandomSound)

  Ref<AudioSource> snd;
  /// The sounds to choose from; at least one.
  std::vector<std::shared_ptr<AudioClip>> sounds;

  template <class V>
  void reflect(V& v) {
    v("snd", snd);
    v("sounds", sounds);
  }

  void start() override;

 private:
  Routine playLater();
};

}  // namespace nw::game
