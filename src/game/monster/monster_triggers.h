#pragma once
// The monster's passage through doors and its contact with hideouts, from the trigger volume on this
// object. A door is "Door" with two inner volumes as its direct children: "DoorIn" on the room side and
// "DoorOut" on the corridor side. Entering the room-side volume first means approaching from inside; having
// left both means the doorway was passed, in either direction.

#include <array>

#include "engine/physics/collider.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class DoorScript;

class MonsterTriggers : public Behaviour {
 public:
  NW_COMPONENT(MonsterTriggers)

  template <class V>
  void reflect(V&) {}

  /// In a door's volume, its room-side volume entered, the corridor side not yet left.
  bool approachingTheDoorFromInside() const;
  /// In a door's volume, its corridor-side volume entered, the room side not yet left.
  bool approachingTheDoorFromOutside() const;
  /// In a door's volume with both inner volumes left: the doorway was passed.
  bool exitingTheRoom() const;
  /// In a door's volume whose door is open or opening.
  bool isDoorOpened() const;
  /// The door whose volume the monster is in, or null.
  DoorScript* GetTheDoor() const;
  /// Whether the monster is in `door`'s volume, current or not (door volumes overlap where doors meet);
  /// false for null.
  bool isInVolumeOf(const DoorScript* door) const;
  /// In a door's volume and in its room-side volume now, however it came there.
  bool inTheRoomSideOfTheDoor() const;
  /// Asks that door to open (`toOpen`) or close; its answer (false while locked), or false with no door.
  bool DoorInteract(bool toOpen);

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  /// The door volumes and their inner volumes the monster's volume is inside now (a few at once where doors
  /// meet at a corner), so that leaving one door's volume while still in another's finds that door again.
  std::array<Ref<Collider>, 4> doorsInside_;
  std::array<Ref<Collider>, 8> innersInside_;

  Ref<Collider> currentDoor;
  Ref<Collider> currentDoorIn;
  Ref<Collider> currentDoorOut;
  bool passedDoorIn = false;
  bool passedDoorOut = false;
};

}  // namespace nw::game
