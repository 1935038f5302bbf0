#pragma once
// A door of the building: up to two swinging leaves, a commanded state, a motion in progress and lock flags.
// The "Door" trigger volume sits on the same object.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "src/game/world/triggerable.h"

namespace nw::game {

class KeyScript;

class DoorScript : public Triggerable {
 public:
  NW_COMPONENT(DoorScript)

  /// Opening angle, degrees.
  static constexpr float max = 85.0f;
  /// Leaf speed, degrees per second.
  static constexpr float speed = 100.0f;

  /// Leaf that turns to a larger yaw when opening; may be empty.
  Ref<Transform> doorPositive;
  /// Leaf that turns to a smaller yaw when opening; may be empty.
  Ref<Transform> doorNegative;
  /// Nobody opens the door through PlayerTrigger or BotTrigger.
  bool lockedForever = false;
  /// Locked until the key in `opensMe` has been picked up.
  bool locked = false;
  /// The key spot that unlocks this door.
  Ref<KeyScript> opensMe;
  /// Commanded state: open or opening.
  bool isOpened = false;
  /// The leaves are moving.
  bool inProcess = false;

  template <class V>
  void reflect(V& v) {
    v("doorPositive", doorPositive);
    v("doorNegative", doorNegative);
    v("lockedForever", lockedForever);
    v("locked", locked);
    v("opensMe", opensMe);
  }

  void awake() override;
  /// Swings the leaves while a motion is in progress.
  void update() override;

  /// Opening progress, 0..max degrees.
  float openAngle() const { return relative; }

  /// Scripted opening that ignores the locks.
  void Trigger() override;
  /// The player's door button.
  void PlayerTrigger();

 private:
  void PlayAudioOpenDoor();
  void PlayAudioCloseDoor();
  void PlayAudioLockedDoor();
  void PlayAudioUnlockDoor();
  void playOnLeaves(const std::shared_ptr<AudioClip>& clip);
  /// Turns a leaf to `yaw` about its local y, keeping its other two angles; an absent leaf is skipped.
  static void setYaw(const Ref<Transform>& leaf, float yaw);
  static void addYaw(const Ref<Transform>& leaf, float delta);

  std::vector<Ref<AudioSource>> soundDoor;
  float door1_0 = 0;   // closed yaw of doorNegative, degrees
  float door2_0 = 0;   // closed yaw of doorPositive, degrees
  float relative = 0;  // opening progress, 0..max degrees
};

}  // namespace nw::game
