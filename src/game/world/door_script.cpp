/*
 * Turns door commands into leaf motion and keeps navigation and view in step with it. Trigger,
 * PlayerTrigger and BotTrigger only set the commanded state and start a motion; update() then
 * moves the leaves frame by frame through swing(). The angle in `relative` is the shared measure:
 * the doorway and the portals are both derived from it. Sounds come from the DoorsManager and
 * on-screen messages from the GameManager, and without these the door still works, silently.
 */
#include "src/game/world/door_script.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/tutorial_manager.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/key_script.h"

namespace nw::game {

namespace {
constexpr const char* kDoorTriggeredLog = "玩家触发碰撞!";

// The pointer to member selects which of the GameManager's message objects to switch on, so one
// helper serves both the locked and the unlocked message.
void showMessage(Ref<SceneObject> GameManager::*message) {
  if (GameManager* gm = GameManager::Instance())
    if (SceneObject* o = (gm->*message).get()) o->setActive(true);
}

void showDoorLockedPrompt() {
  if (TutorialManager* t = TutorialManager::Instance()) t->ShowDoorLocked();
}
}  // namespace

void DoorScript::awake() {
  soundDoor.clear();
  // The leaf's yaw at this moment becomes its closed position, so the scene must place the leaves
  // closed.
  if (Transform* leaf = doorNegative.get()) {
    soundDoor.emplace_back(leaf->getComponent<AudioSource>());
    door1_0 = leaf->localEulerAngles().y;
  }
  if (Transform* leaf = doorPositive.get()) {
    soundDoor.emplace_back(leaf->getComponent<AudioSource>());
    door2_0 = leaf->localEulerAngles().y;
  }
  relative = 0;
  makeLeafKinematic(doorNegative);
  makeLeafKinematic(doorPositive);
  if (!doorway) doorway = gameObject().getComponentInChildren<NavDoorway>();
  // Brings doorway and portals to the closed state at once instead of leaving them unset until the
  // first update.
  syncDoorway();
  syncPortals();
}

void DoorScript::makeLeafKinematic(const Ref<Transform>& leaf) {
  Transform* t = leaf.get();
  if (!t || t->gameObject().getComponent<Rigidbody>()) return;
  auto* body = t->gameObject().addComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
}

void DoorScript::syncDoorway() {
  if (NavDoorway* d = doorway.get()) {
    d->setOpen(relative >= kDoorwayClearAngle);
    d->setLocked(locked || lockedForever);
  }
}

void DoorScript::syncPortals() {
  const bool open = relative >= kPortalOpenAngle;
  for (const Ref<VisPortal>& ref : portals)
    if (VisPortal* p = ref.get()) p->open = open;
}

void DoorScript::setYaw(const Ref<Transform>& leaf, float yaw) {
  if (Transform* t = leaf.get()) {
    Vec3 e = t->localEulerAngles();
    t->setLocalEulerAngles({e.x, yaw, e.z});
  }
}

void DoorScript::addYaw(const Ref<Transform>& leaf, float delta) {
  if (Transform* t = leaf.get()) setYaw(leaf, t->localEulerAngles().y + delta);
}

void DoorScript::update() {
  // The swing comes first so that doorway and portals follow this frame's angle, not the last one.
  swing();
  syncDoorway();
  syncPortals();
}

void DoorScript::swing() {
  if (!inProcess) return;
  // At 100 degrees per second, a frame of 0.05 s turns the leaves by 5 degrees. A command given in
  // mid-swing reverses the motion from the current angle.
  const float s = speed * Time::deltaTime();
  if (isOpened) {
    relative += s;
    if (relative > max) {
      relative = max;
      inProcess = false;
      // The last step sets the end yaw outright, which removes the overshoot and any rounding from
      // the added steps: from 83, a step of 5 would reach 88 and is held at 85.
      setYaw(doorNegative, door1_0 - max);
      setYaw(doorPositive, door2_0 + max);
    } else {
      addYaw(doorNegative, -s);
      addYaw(doorPositive, s);
    }
  } else {
    relative -= s;
    if (relative < 0) {
      relative = 0;
      inProcess = false;
      setYaw(doorNegative, door1_0);
      setYaw(doorPositive, door2_0);
    } else {
      addYaw(doorNegative, s);
      addYaw(doorPositive, -s);
    }
  }
}

void DoorScript::Trigger() {
  // A scripted opening never closes the door, and repeating it neither restarts the sound nor the
  // motion.
  if (isOpened) return;
  PlayAudioOpenDoor();
  isOpened = true;
  inProcess = true;
  Log::error(kDoorTriggeredLog);
}

void DoorScript::PlayerTrigger() {
  if (lockedForever) {
    PlayAudioLockedDoor();
    showDoorLockedPrompt();
    showMessage(&GameManager::msgDoorLocked);
    return;
  }
  if (locked) {
    KeyScript* key = opensMe.get();
    if (key && key->isPickedUp()) {
      PlayAudioUnlockDoor();
      // The lock is cleared for good, and the same press goes on to move the door below.
      locked = false;
      showMessage(&GameManager::msgDoorUnlocked);
    } else {
      PlayAudioLockedDoor();
      showDoorLockedPrompt();
      showMessage(&GameManager::msgDoorLocked);
    }
    if (locked) {
      Log::error(kDoorTriggeredLog);
      return;
    }
  }
  const bool wasOpened = isOpened;
  isOpened = !wasOpened;
  if (wasOpened) {
    PlayAudioCloseDoor();
  } else {
    PlayAudioOpenDoor();
  }
  inProcess = true;
  Log::error(kDoorTriggeredLog);
}

bool DoorScript::BotTrigger(bool toOpen) {
  if (lockedForever || locked) {
    PlayAudioLockedDoor();
    return false;
  }
  // A motion starts only on a change of state, so asking an open door to open again leaves the
  // leaves at rest.
  if (isOpened != toOpen) {
    isOpened = toOpen;
    inProcess = true;
  }
  if (toOpen) {
    PlayAudioOpenDoor();
  } else {
    PlayAudioCloseDoor();
  }
  return true;
}

void DoorScript::playOnLeaves(const std::shared_ptr<AudioClip>& clip) {
  for (const Ref<AudioSource>& ref : soundDoor) {
    AudioSource* source = ref.get();
    // The list can hold an empty entry, since a leaf without an AudioSource still gets its place
    // in awake().
    if (!source) continue;
    if (source->isPlaying()) source->stop();
    source->playOneShot(clip);
  }
}

void DoorScript::PlayAudioOpenDoor() {
  if (DoorsManager* m = DoorsManager::Instance()) playOnLeaves(m->door_open);
}
void DoorScript::PlayAudioCloseDoor() {
  if (DoorsManager* m = DoorsManager::Instance()) playOnLeaves(m->door_close);
}
void DoorScript::PlayAudioLockedDoor() {
  if (DoorsManager* m = DoorsManager::Instance()) playOnLeaves(m->locked_door);
}
void DoorScript::PlayAudioUnlockDoor() {
  if (DoorsManager* m = DoorsManager::Instance()) playOnLeaves(m->unlock_door);
}

}  // namespace nw::game
