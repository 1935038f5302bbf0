#pragma once
// The player's contacts with the level's trigger volumes: recognised by tag, they offer the door, hide and
// pick-up buttons, cross floors, wake monsters and complete levels. The HUD's buttons come back here.
// Also the hiding state the monster consults.

#include "engine/physics/collider.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class HideoutScript;

class PlayerTriggers : public Behaviour {
 public:
  NW_COMPONENT(PlayerTriggers)
  static PlayerTriggers* Instance();

  /// In a hideout, from the hide press until the reveal press.
  bool isHiding = false;
  /// Seconds of game time since hiding began; 0 when not hiding. Counted while this object is off, too.
  float timeOfHiding = 0;
  /// The hideout the player is in; empty when not hiding.
  Ref<HideoutScript> placeOfHiding;

  template <class V>
  void reflect(V&) {}

  void awake() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  /// Door button: uses the door within reach.
  void DoorInteract();
  /// Hide button: enters the hideout within reach.
  void StartHiding();
  /// Reveal button: leaves the hideout.
  void StartRevealing();
  /// Pick-up button: takes the key within reach.
  void PickUpKey();

  // Read by tests.
  Collider* door() const { return currentDoor.get(); }
  Collider* hideoutVolume() const { return currentHideout.get(); }
  Collider* key() const { return currentKey.get(); }

 private:
  Ref<Collider> currentDoor;
  Ref<Collider> currentHideout;
  Ref<Collider> currentKey;
};

/// Counts PlayerTriggers::timeOfHiding on game time. It lives on an object the hideout never switches off
/// (the player's root), because the trigger object itself is off while the player hides.
class HidingClock : public Behaviour {
 public:
  NW_COMPONENT(HidingClock)
  Ref<PlayerTriggers> triggers;

  template <class V>
  void reflect(V& v) {
    v("triggers", triggers);
  }

  void update() override;
};

}  // namespace nw::game
