#pragma once
// The building's doors per floor and the four door sounds. The per-floor arrays are collected once, when the
// manager wakes, from each floor root's subtree (the root included, active objects only, depth-first scene
// order), and never change afterwards.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {

class DoorScript;

class DoorsManager : public Behaviour {
 public:
  NW_COMPONENT(DoorsManager)
  static DoorsManager* Instance();

  std::shared_ptr<AudioClip> door_open;
  std::shared_ptr<AudioClip> door_close;
  std::shared_ptr<AudioClip> locked_door;
  std::shared_ptr<AudioClip> unlock_door;
  /// Roots of the floors' subtrees.
  Ref<Transform> floor2;
  Ref<Transform> floor1;
  Ref<Transform> floor0;

  /// Every door of floor 2, 1 and 0.
  std::vector<Ref<DoorScript>> doors2;
  std::vector<Ref<DoorScript>> doors1;
  std::vector<Ref<DoorScript>> doors0;

  template <class V>
  void reflect(V& v) {
    v("door_open", door_open);
    v("door_close", door_close);
    v("locked_door", locked_door);
    v("unlock_door", unlock_door);
    v("floor2", floor2);
    v("floor1", floor1);
    v("floor0", floor0);
  }

  void awake() override;
};

}  // namespace nw::game
