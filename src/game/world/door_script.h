#pragma once
// A door of the building: up to two swinging leaves, a commanded state, a motion in progress and lock flags.
// The "Door" trigger volume sits on the same object; the "DoorIn" and "DoorOut" volumes are its children.
//
// Solid parts. Each leaf carries its solid BoxColliders (on the leaf or below it), which block ray casts such
// as the monster's line of sight. Colliders follow their transform only with a rigid body, so a leaf without
// a Rigidbody of its own gets a kinematic one (no gravity) when the door wakes.
//
// The doorway. A NavDoorway marks the doorway's own polygons in the navigation mesh; the door keeps it closed
// exactly while the opening angle is below `kDoorwayClearAngle`, opening or closing, whatever the lock flags
// (a flag on those polygons: nothing is rebuilt). While it is closed the player's paths go around it and his
// moves stop at it, and a monster's path (NavDoorRule::CutAtClosed) ends in front of it, inside the door's
// volumes of that side. The doorway is also marked locked while `locked` or `lockedForever` is set, whoever
// set them: a monster choosing a patrol target skips the places only a locked door leads to. The door takes
// the doorway from `doorway`, or, when that is empty, the first NavDoorway on the door's object or below it
// (active objects only) when it wakes; it sets both flags on waking and every frame after the swing's step
// (a write only when they change). A door without a doorway leaves the mesh alone.
//
// The view. The door's `portals` (the rectangles between the rooms it joins) let the view through while the
// leaves stand open at all, from `kPortalOpenAngle` on, and shut it once they are closed: what lies behind a
// closed door is not drawn.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_doorway.h"
#include "engine/render/vis_cell.h"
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
  /// Opening angle from which the doorway is passable, degrees (0..max).
  static constexpr float kDoorwayClearAngle = 60.0f;
  /// Opening angle from which the view passes the door's portals, degrees.
  static constexpr float kPortalOpenAngle = 0.5f;

  /// Leaf that turns to a larger yaw when opening; may be empty.
  Ref<Transform> doorPositive;
  /// Leaf that turns to a smaller yaw when opening; may be empty.
  Ref<Transform> doorNegative;
  /// Nobody opens the door through PlayerTrigger or BotTrigger.
  bool lockedForever = false;
  /// The special door of floor 1: locked forever at level 2, tied to the floor-0 card key at level 3.
  bool gameDoor = false;
  /// The exit door of a floor, locked with that floor's card key.
  bool floorDoor = false;
  /// Locked until the key in `opensMe` has been picked up.
  bool locked = false;
  /// The key spot that unlocks this door.
  Ref<KeyScript> opensMe;
  /// Commanded state: open or opening.
  bool isOpened = false;
  /// The leaves are moving.
  bool inProcess = false;
  /// The doorway of the mesh that this door opens and closes; may be empty (see above).
  Ref<NavDoorway> doorway;
  /// The portals of the view this door opens and shuts; may be empty.
  std::vector<Ref<VisPortal>> portals;

  template <class V>
  void reflect(V& v) {
    v("doorPositive", doorPositive);
    v("doorNegative", doorNegative);
    v("lockedForever", lockedForever);
    v("gameDoor", gameDoor);
    v("floorDoor", floorDoor);
    v("locked", locked);
    v("opensMe", opensMe);
    v("doorway", doorway);
    v("portals", portals);
  }

  void awake() override;
  /// Swings the leaves while a motion is in progress, then brings the doorway's flags up to date.
  void update() override;

  /// Opening progress, 0..max degrees.
  float openAngle() const { return relative; }

  /// Scripted opening that ignores the locks.
  void Trigger() override;
  /// The player's door button.
  void PlayerTrigger();
  /// The monster opens (`toOpen`) or closes the door. A locked door only plays its locked sound; otherwise
  /// the door turns to the asked state and plays the open or close sound even when it is there already.
  /// True when the door is passable: neither locked nor locked forever.
  bool BotTrigger(bool toOpen);

 private:
  void PlayAudioOpenDoor();
  void PlayAudioCloseDoor();
  void PlayAudioLockedDoor();
  void PlayAudioUnlockDoor();
  void playOnLeaves(const std::shared_ptr<AudioClip>& clip);
  /// Turns a leaf to `yaw` about its local y, keeping its other two angles; an absent leaf is skipped.
  static void setYaw(const Ref<Transform>& leaf, float yaw);
  static void addYaw(const Ref<Transform>& leaf, float delta);
  /// Gives a leaf that has no rigid body of its own a kinematic one, so that its colliders swing with it.
  static void makeLeafKinematic(const Ref<Transform>& leaf);
  /// One step of the leaves' motion, while inProcess.
  void swing();
  /// Closes the doorway while the opening angle is below kDoorwayClearAngle, opens it from there on, and
  /// marks it locked while either lock flag is set.
  void syncDoorway();
  /// Opens the portals while the leaves are off their closed place, shuts them when they are back.
  void syncPortals();

  std::vector<Ref<AudioSource>> soundDoor;
  float door1_0 = 0;   // closed yaw of doorNegative, degrees
  float door2_0 = 0;   // closed yaw of doorPositive, degrees
  float relative = 0;  // opening progress, 0..max degrees
};

}  // namespace nw::game
