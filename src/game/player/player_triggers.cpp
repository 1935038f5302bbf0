/*
 * Remembers which door, hideout and key volume the player is touching and acts on them when a
 * button is pressed. onTriggerEnter() sorts volumes by tag, stores the current one and shows its
 * button, and onTriggerExit() undoes this. The button handlers, also registered as messages, work
 * on the stored volume and do nothing without one; each action they carry out goes to the event
 * log. StartHiding() and StartRevealing() switch the hiding state, while HidingClock adds up its
 * duration from another object.
 */
#include "src/game/player/player_triggers.h"

#include "engine/core/clock.h"
#include "engine/scene/world.h"
#include "src/common/instance.h"
#include "src/common/scene_tags.h"
#include "src/game/level/event_log.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/tutorial_manager.h"
#include "src/game/level/ui_manager.h"
#include "src/game/monster/monster_wake_up.h"
#include "src/game/world/door_script.h"
#include "src/game/world/floor_trigger.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"

namespace nw::game {

namespace {
// The pointer to member lets one helper switch any of the manager's buttons; a missing manager or
// button is passed over.
void showButton(Ref<SceneObject> UIManager::*button, bool shown) {
  if (UIManager* ui = UIManager::Instance())
    if (SceneObject* o = (ui->*button).get()) o->setActive(shown);
}

void completeLevel(int level) {
  if (GameManager* gm = GameManager::Instance()) gm->LevelComplete(level);
}

// Gives null both when no volume is stored and when the volume lacks the component, so callers
// need a single check.
template <typename T>
T* onVolume(const Ref<Collider>& volume) {
  Collider* c = volume.get();
  return c ? c->getComponent<T>() : nullptr;
}
}  // namespace

PlayerTriggers* PlayerTriggers::Instance() { return Singleton<PlayerTriggers>::get(); }

void PlayerTriggers::awake() {
  registerMessage("DoorInteract", [this](const std::string&) { DoorInteract(); });
  registerMessage("StartHiding", [this](const std::string&) { StartHiding(); });
  registerMessage("StartRevealing", [this](const std::string&) { StartRevealing(); });
  registerMessage("PickUpKey", [this](const std::string&) { PickUpKey(); });

  SceneObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  // If the player's trigger object is itself the root, a clock on it would stop along with it, so
  // a separate object is created to carry the clock.
  if (root == &gameObject()) root = World::get().createObject(gameObject().name() + " hiding clock");
  // Two clocks pointing at the same triggers would count every second of hiding twice.
  for (HidingClock* clock : root->getComponents<HidingClock>())
    if (clock->triggers == this) return;  // a copy of the player brings its clock along
  root->addComponent<HidingClock>()->triggers = this;
}

void PlayerTriggers::onTriggerEnter(Collider& other) {
  const SceneObject& volume = other.gameObject();
  if (volume.compareTag(tags::kDoor)) {
    if (DoorScript* door = volume.getComponent<DoorScript>()) {
      // A door already in process does not become the current one, and the button is hidden for
      // it.
      if (!door->inProcess) currentDoor = &other;
      showButton(&UIManager::doorBtn, !door->inProcess);
    }
  }
  if (volume.compareTag(tags::kFloor)) {
    if (FloorTrigger* floor = volume.getComponent<FloorTrigger>()) floor->Trigger();
  }
  if (volume.compareTag(tags::kHideout) && !isHiding) {
    currentHideout = &other;
    showButton(&UIManager::hideBtn, true);
    if (TutorialManager* t = TutorialManager::Instance()) t->ShowFoundHideout();
  }
  if (volume.compareTag(tags::kKey) && !isHiding) {
    currentKey = &other;
    showButton(&UIManager::pickBtn, true);
  }
  if (volume.compareTag(tags::kMonsterWakeUp)) {
    if (MonsterWakeUp* wakeUp = volume.getComponent<MonsterWakeUp>()) wakeUp->Trigger();
  }
  if (volume.compareTag(tags::kLevel1Complete)) completeLevel(1);
  if (volume.compareTag(tags::kLevel2Complete)) completeLevel(2);
  if (volume.compareTag(tags::kLevel3Complete)) completeLevel(3);
}

void PlayerTriggers::onTriggerExit(Collider& other) {
  const SceneObject& volume = other.gameObject();
  // Volumes can overlap: leaving the first door after reaching a second must neither clear the
  // second nor hide its button, so only the stored volume counts.
  if (volume.compareTag(tags::kDoor) && currentDoor == &other) {
    showButton(&UIManager::doorBtn, false);
    currentDoor.reset();
  }
  // While the player hides, the hideout stays stored, because StartRevealing() needs it to find
  // the script.
  if (volume.compareTag(tags::kHideout) && !isHiding && currentHideout == &other) {
    showButton(&UIManager::hideBtn, false);
    currentHideout.reset();
  }
  if (volume.compareTag(tags::kKey) && currentKey == &other) {
    showButton(&UIManager::pickBtn, false);
    currentKey.reset();
  }
}

void PlayerTriggers::DoorInteract() {
  DoorScript* door = onVolume<DoorScript>(currentDoor);
  if (!door) return;
  // The state is read before PlayerTrigger() can change it, and the event is told from the
  // difference. A door locked before and not after counts as unlocked whether or not it also
  // opened; one still locked afterwards counts as found locked.
  const bool wasLocked = door->locked || door->lockedForever;
  const bool wasOpened = door->isOpened;
  door->PlayerTrigger();
  const GameEventKind what = door->locked || door->lockedForever ? GameEventKind::DoorFoundLocked
                             : wasLocked                         ? GameEventKind::DoorUnlocked
                             : wasOpened                         ? GameEventKind::PlayerClosedDoor
                                                                 : GameEventKind::PlayerOpenedDoor;
  EventLog::record(what, 0, transform().position(), door->gameObject().name());
}

void PlayerTriggers::StartHiding() {
  Collider* volume = currentHideout.get();
  if (!volume) return;
  HideoutScript* hideout = volume->gameObject().getComponentInParent<HideoutScript>();
  if (!hideout) return;
  hideout->StartHiding();
  isHiding = true;
  placeOfHiding = hideout;
  EventLog::record(GameEventKind::Hid, 0, transform().position(), hideout->gameObject().name());
}

void PlayerTriggers::StartRevealing() {
  Collider* volume = currentHideout.get();
  if (!volume) return;
  if (HideoutScript* hideout = volume->gameObject().getComponentInParent<HideoutScript>())
    hideout->StartRevealing();
  // Recorded before the resets below, since the event carries timeOfHiding and would otherwise
  // report 0.
  EventLog::record(GameEventKind::LeftHideout, 0, transform().position(), {}, timeOfHiding);
  isHiding = false;
  placeOfHiding.reset();
  timeOfHiding = 0;
}

void PlayerTriggers::PickUpKey() {
  KeyScript* key = onVolume<KeyScript>(currentKey);
  if (!key) return;
  key->PickUp();
  EventLog::record(GameEventKind::KeyTaken, 0, transform().position(), key->gameObject().name());
  if (TutorialManager* t = TutorialManager::Instance()) t->ShowFoundKey();
}

// The flag gates the count, so nothing is added outside a hideout; 50 frames of 0.02 s in hiding
// add up to 1 s.
void HidingClock::update() {
  PlayerTriggers* t = triggers.get();
  if (t && t->isHiding) t->timeOfHiding += Time::deltaTime();
}

}  // namespace nw::game
