#pragma once
// The building's doors per floor and the four door sounds.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class DoorsManager : public Behaviour {
 public:
  NW_COMPONENT(DoorsManager)
  static DoorsManager* Instance();

  std::shared_ptr<AudioClip> door_open;
  std::shared_ptr<AudioClip> door_close;
  std::shared_ptr<AudioClip> locked_door;
  std::shared_ptr<AudioClip> unlock_door;

  template <class V>
  void reflect(V& v) {
    v("door_open", door_open);
    v("door_close", door_close);
    v("locked_door", locked_door);
    v("unlock_door", unlock_door);
  }
};

}  // namespace nw::game
