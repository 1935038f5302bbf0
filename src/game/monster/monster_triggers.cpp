#include "src/game/monster/monster_triggers.h"

#include "engine/scene/scene_object.h"
#include "src/common/scene_tags.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/world/door_script.h"

namespace nw::game {

namespace {

/// Whether `inner` is a volume of the door whose volume is `door`: the collider on its parent object.
bool belongsTo(const Collider* inner, const Collider& door) {
  const SceneObject* parent = inner->gameObject().parent();
  return parent && parent->getComponent<Collider>() == &door;
}

template <size_t N>
void keep(std::array<Ref<Collider>, N>& set, Collider& c) {
  for (Ref<Collider>& slot : set)
    if (slot.get() == &c) return;
  for (Ref<Collider>& slot : set)
    if (!slot.get()) {
      slot = &c;
      return;
    }
}

template <size_t N>
void drop(std::array<Ref<Collider>, N>& set, const Collider& c) {
  for (Ref<Collider>& slot : set)
    if (slot.get() == &c) slot.reset();
}

}  // namespace

bool MonsterTriggers::approachingTheDoorFromInside() const {
  return currentDoor.get() && currentDoorIn.get() && !passedDoorOut;
}

bool MonsterTriggers::approachingTheDoorFromOutside() const {
  return currentDoor.get() && currentDoorOut.get() && !passedDoorIn;
}

bool MonsterTriggers::exitingTheRoom() const { return currentDoor.get() && passedDoorOut && passedDoorIn; }

bool MonsterTriggers::isDoorOpened() const {
  const DoorScript* door = GetTheDoor();
  return door && door->isOpened;
}

DoorScript* MonsterTriggers::GetTheDoor() const {
  const Collider* door = currentDoor.get();
  return door ? door->gameObject().getComponent<DoorScript>() : nullptr;
}

bool MonsterTriggers::isInVolumeOf(const DoorScript* door) const {
  if (!door) return false;
  for (const Ref<Collider>& c : doorsInside_)
    if (const Collider* volume = c.get(); volume && volume->gameObject().getComponent<DoorScript>() == door)
      return true;
  return false;
}

bool MonsterTriggers::inTheRoomSideOfTheDoor() const {
  const Collider* door = currentDoor.get();
  if (!door) return false;
  for (const Ref<Collider>& inner : innersInside_)
    if (const Collider* i = inner.get();
        i && i->gameObject().compareTag(tags::kDoorIn) && belongsTo(i, *door))
      return true;
  return false;
}

bool MonsterTriggers::DoorInteract(bool toOpen) {
  DoorScript* door = GetTheDoor();
  return door && door->BotTrigger(toOpen);
}

void MonsterTriggers::onTriggerEnter(Collider& other) {
  const SceneObject& o = other.gameObject();
  if (o.compareTag(tags::kDoor)) keep(doorsInside_, other);
  if (o.compareTag(tags::kDoorIn) || o.compareTag(tags::kDoorOut)) keep(innersInside_, other);
  if (o.compareTag(tags::kDoor)) {
    currentDoor = &other;
    if (const Collider* in = currentDoorIn.get(); in && !belongsTo(in, other)) {
      currentDoorIn.reset();
      passedDoorIn = false;
    }
    if (const Collider* out = currentDoorOut.get(); out && !belongsTo(out, other)) {
      currentDoorOut.reset();
      passedDoorOut = false;
    }
  }
  if (o.compareTag(tags::kDoorIn)) currentDoorIn = &other;
  if (o.compareTag(tags::kDoorOut)) currentDoorOut = &other;
  if (o.compareTag(tags::kHideout))
    if (MonsterMind* mind = gameObject().getComponentInParent<MonsterMind>())
      mind->CheckHideout(other.gameObject());
}

void MonsterTriggers::onTriggerExit(Collider& other) {
  const SceneObject& o = other.gameObject();
  if (o.compareTag(tags::kDoor)) drop(doorsInside_, other);
  if (o.compareTag(tags::kDoorIn) || o.compareTag(tags::kDoorOut)) drop(innersInside_, other);
  if (o.compareTag(tags::kDoor) && currentDoor.get() == &other) {
    currentDoor.reset();
    currentDoorIn.reset();
    currentDoorOut.reset();
    passedDoorIn = false;
    passedDoorOut = false;
    // Where two doors' volumes overlap (doors at a corridor's corner), the monster may still stand in the
    // other door's volume, which sends no new enter: that door is current again, with the inner volumes of
    // it the monster stands in. Otherwise it would stand at that door without seeing it.
    for (const Ref<Collider>& door : doorsInside_)
      if (Collider* d = door.get()) {
        currentDoor = d;
        for (const Ref<Collider>& inner : innersInside_)
          if (Collider* i = inner.get(); i && belongsTo(i, *d)) {
            if (i->gameObject().compareTag(tags::kDoorIn)) currentDoorIn = i;
            if (i->gameObject().compareTag(tags::kDoorOut)) currentDoorOut = i;
          }
        break;
      }
  }
  // Outside every door's volume there is no door to have passed. Leaving a door's volume and its inner
  // volume in one step may report the inner one last, after the door's exit cleared the flags: counted,
  // that stale pass made the next door read as half passed, so the monster neither opened it from the
  // corridor nor left the room through it, and stood there pausing.
  if (!currentDoor.get()) return;
  if (o.compareTag(tags::kDoorIn)) passedDoorIn = true;
  if (o.compareTag(tags::kDoorOut)) passedDoorOut = true;
}

}  // namespace nw::game
