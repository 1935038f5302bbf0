// MonsterMind's route planning: the route points it patrols between and the choice of the next one.

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "src/common/random_pick.h"
#include "src/common/scene_tags.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/hideout_manager.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::game {

namespace {

template <typename T>
void appendTransforms(std::vector<Ref<Transform>>& out, const std::vector<Ref<T>>& items) {
  for (const Ref<T>& item : items)
    if (T* t = item.get()) out.emplace_back(&t->transform());
}

void appendTransforms(std::vector<Ref<Transform>>& out, const std::vector<Ref<Transform>>& items) {
  out.insert(out.end(), items.begin(), items.end());
}

bool onPath(const KeyScript& key, const DoorScript& door) {
  for (const Ref<DoorScript>& d : key.pathFromOperatingRoom)
    if (d.get() == &door) return true;
  return false;
}

}  // namespace

void MonsterMind::GetAllRoutePoints(bool isTraversing) {
  allThePossibleRoutePoints = {};
  const DoorsManager* doors = DoorsManager::Instance();
  const KeysManager* keys = KeysManager::Instance();
  const HideoutManager* hideouts = HideoutManager::Instance();
  for (int floor = 2; floor >= 0; --floor) {
    if (!isTraversing && floor != myMainFloor) continue;
    if (doors)
      appendTransforms(allThePossibleRoutePoints, floor == 2   ? doors->doors2
                                                  : floor == 1 ? doors->doors1
                                                               : doors->doors0);
    if (keys)
      appendTransforms(allThePossibleRoutePoints, floor == 2   ? keys->keys2
                                                  : floor == 1 ? keys->keys1
                                                               : keys->keys0);
    if (hideouts)
      appendTransforms(allThePossibleRoutePoints, floor == 2   ? hideouts->hideouts2
                                                  : floor == 1 ? hideouts->hideouts1
                                                               : hideouts->hideouts0);
  }
  routeCandidates_.reserve(allThePossibleRoutePoints.size());
  routeOrder_.reserve(allThePossibleRoutePoints.size());
}

Transform* MonsterMind::pickAnyReachable(const NavDoorway* givenUpWay) {
  routeCandidates_.clear();
  for (const Ref<Transform>& ref : allThePossibleRoutePoints)
    if (Transform* point = ref.get()) routeCandidates_.push_back(point);
  routeOrder_.draw(routeCandidates_.size());
  if (routeOrder_.empty()) return nullptr;
  // A route must lead somewhere: the point the monster stands at (it has just arrived there, or stands at
  // that door) would only give it a second pause. At level 3 the points of the other floors lie behind
  // their exit doors, locked until the player has the card keys: a route there would end at that door again
  // and again. The same holds for the closed door this monster last had its chance to open at: it does not
  // try that door again until it has tried another, so to its routes the door is locked.
  if (NavAgent* agent = myAgent.get()) {
    const Vec3 here = transform().position();
    // Every place of the order is asked: where most points lie behind locked doors (three floors at level
    // 3, two of them locked away), a cut-off search would often find none and send the monster to a locked
    // door, perhaps the one it stands at. A search ends at the first reachable point, after about as many
    // questions as there are points for each reachable one.
    for (size_t rank = 0; rank < routeOrder_.size(); ++rank) {
      Transform* point = routeCandidates_[routeOrder_[rank]];
      if (distance(point->position(), here) < kNearRoutePoint) continue;
      if (agent->canReach(point->position(), givenUpWay)) return point;
    }
    // Where the door it gave up on is its only way out (it stands in the room behind it), that door is its
    // way all the same: counted as locked, nothing would be reachable and it would stand there for good.
    if (givenUpWay)
      for (size_t rank = 0; rank < routeOrder_.size(); ++rank) {
        Transform* point = routeCandidates_[routeOrder_[rank]];
        if (distance(point->position(), here) < kNearRoutePoint) continue;
        if (agent->canReach(point->position())) return point;
      }
  }
  return routeCandidates_[routeOrder_[0]];
}

const NavDoorway* MonsterMind::givenUpDoorway() const {
  const DoorScript* givenUp = doorWhichJustTriedToOpenWhilePatroling.get();
  const NavDoorway* way = givenUp ? givenUp->doorway.get() : nullptr;
  if (!way) return nullptr;
  // The monster had its chance at the door from the corridor. Gone in (it forced the door) and shut it behind
  // itself, it is in the room behind that door, which it opens from inside as any other: counted as locked
  // there, the door would keep it to the room's own points for the rest of the night.
  NavAgent* agent = myAgent.get();
  // Its corridor side is where its "DoorOut" volume lies.
  const SceneObject* outside = givenUp->gameObject().findChildWithTag(tags::kDoorOut);
  if (agent && outside && !agent->canReach(outside->transform().position(), way)) return nullptr;
  return way;
}

Transform* MonsterMind::pickBehindDoor(const DoorScript& door) {
  Log::info("выбираем точку за дверью");
  RandomKeyPick<Transform*> behind;
  for (const Ref<Transform>& ref : allThePossibleRoutePoints) {
    Transform* point = ref.get();
    if (!point) continue;
    const SceneObject& o = point->gameObject();
    if (o.getComponent<DoorScript>()) continue;
    const KeyScript* key = o.getComponent<KeyScript>();
    const HideoutScript* hideout = o.getComponent<HideoutScript>();
    if ((key && onPath(*key, door)) || (hideout && hideout->nearestDoor.get() == &door)) behind.offer(point);
  }
  Transform* target = behind.empty() ? nullptr : behind.chosen();
  if (iAmNurse && nurseStates[1] && !nurseStates[2]) {
    RandomKeyPick<Transform*> hideoutsInRoom;
    for (const Ref<Transform>& ref : allThePossibleRoutePoints) {
      Transform* point = ref.get();
      if (!point) continue;
      const SceneObject& o = point->gameObject();
      if (o.getComponent<DoorScript>() || o.getComponent<KeyScript>()) continue;
      const HideoutScript* hideout = o.getComponent<HideoutScript>();
      if (hideout && hideout->nearestDoor.get() == &door) hideoutsInRoom.offer(point);
    }
    if (!hideoutsInRoom.empty()) target = hideoutsInRoom.chosen();
    if (!target) {
      Log::info("сброс медсестры, причина: в помещении нет укрытий");
      nurseReset();
    }
  }
  return target;
}

void MonsterMind::MakeNewRoute() {
  NavAgent* agent = myAgent.get();
  for (;;) {
    if (agent) agent->speed = patrolSpeed;
    if (iAmNurse && nurseStates[4]) {
      if (const Transform* back = realHideoutInsideThisRoom.get(); agent && back)
        agent->setDestination(back->position());
      break;
    }
    if (iAmNurse && nurseStates[2] && !nurseStates[3]) {
      tenSecondsTimer = kNurseReturnTime;
      nurseStates[3] = true;
    }
    Transform* target = nullptr;
    const NavDoorway* givenUpWay = givenUpDoorway();
    if (const DoorScript* door = particularDoorForNewRoute.get()) {
      target = pickBehindDoor(*door);
      particularDoorForNewRoute.reset();
      if (!target) continue;
      if (iAmNurse) realHideoutInsideThisRoom = target;
    } else {
      target = pickAnyReachable(givenUpWay);
    }
    // The path takes the door given up on for locked too, as the reach query did: through another door
    // that is only closed where there is such a way, not cut at that door again.
    if (agent && target) agent->setDestination(target->position(), givenUpWay);
    break;
  }
  currentActionTimer = newRouteSwitchPeriod;
  constantLookUpTimer = lookUpPeriod;
}

}  // namespace nw::game
