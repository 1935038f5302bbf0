/*
 * Chooses two key spots on each floor in play, locks the doors to match and puts key models under
 * the chosen spots. The spots are gathered on waking; at start the level decides which floors are
 * handled, from floor 2 downwards. For each floor a FloorKeys record is filled in order: card
 * spot, inner door, normal spot. Only then are doors locked, and only after that are spots hidden
 * and models created. The checks that can reject a floor come before its first change, so a
 * rejected floor keeps its scene state.
 */
#include "src/game/world/keys_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/common/instance.h"
#include "src/common/random_pick.h"
#include "src/common/registry.h"
#include "src/game/level/game_manager.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/key_script.h"

namespace nw::game {

namespace {

using Keys = std::vector<Ref<KeyScript>>;
using Doors = std::vector<Ref<DoorScript>>;

size_t pathLength(const KeyScript& spot) { return spot.pathFromOperatingRoom.size(); }

// Compares by object identity; a dead reference in the path cannot match, because leavesOut passes
// only a non-null door.
bool pathContains(const KeyScript& spot, const DoorScript* door) {
  return std::any_of(spot.pathFromOperatingRoom.begin(), spot.pathFromOperatingRoom.end(),
                     [door](const Ref<DoorScript>& d) { return d.get() == door; });
}

/// Random pick by random keys of the first live spot that passes `accept`.
template <typename Filter>
KeyScript* pickSpot(Keys& keys, Filter&& accept) {
  Ref<KeyScript>* picked = pickByRandomKeys(keys, [&](const Ref<KeyScript>& k) {
    // Dead references are dropped before `accept` runs, so the filters can take the spot by
    // reference.
    KeyScript* spot = k.get();
    return spot && accept(*spot);
  });
  return picked ? picked->get() : nullptr;
}

// The flag comes as a member pointer, so one search serves both gameDoor and floorDoor. A null
// list, as when there is no DoorsManager, gives null just like a list without a match.
DoorScript* firstDoor(const Doors* doors, bool DoorScript::*flag) {
  if (!doors) return nullptr;
  for (const Ref<DoorScript>& ref : *doors)
    if (DoorScript* door = ref.get(); door && door->*flag) return door;
  return nullptr;
}

/// The spot with the longest path, the first in array order among equals; null when every path is empty.
KeyScript* longestPathSpot(const Keys& keys) {
  KeyScript* best = nullptr;
  for (const Ref<KeyScript>& ref : keys) {
    KeyScript* spot = ref.get();
    // The strict comparison keeps the earlier spot on a tie: path lengths 2, 4, 4 give the second
    // spot. Spots with an empty path are passed over because they have no inner door to lock.
    if (spot && pathLength(*spot) > 0 && (!best || pathLength(*spot) > pathLength(*best))) best = spot;
  }
  return best;
}

/// On floors 2 and 1 the card spot is drawn among the spots whose path holds more than this many doors.
size_t cardPathAbove(int floor) { return floor == 2 ? 1 : 3; }

// Strictly more: on floor 2 a path of 2 doors qualifies and 1 does not, on floor 1 it takes 4. A
// spot that passes therefore has a non-empty path.
bool mayHoldCard(int floor, const KeyScript& spot) { return pathLength(spot) > cardPathAbove(floor); }

// A null inner door gives false for every spot. The card spot fails too, as its own path ends with
// that door, so the normal key can never land on the card's spot or behind the door it opens, as
// far as the paths tell.
bool leavesOut(const KeyScript& spot, const DoorScript* inner) { return inner && !pathContains(spot, inner); }

DoorScript* innerDoorOf(const KeyScript& card) {
  return card.pathFromOperatingRoom.empty() ? nullptr : card.pathFromOperatingRoom.back().get();
}

}  // namespace

KeysManager* KeysManager::Instance() { return Singleton<KeysManager>::get(); }

void KeysManager::awake() {
  keys2 = componentsUnder<KeyScript>(floor2);
  keys1 = componentsUnder<KeyScript>(floor1);
  keys0 = componentsUnder<KeyScript>(floor0);
}

// Without a GameManager there is no level to go by: nothing is placed or locked, and no error is
// logged.
void KeysManager::start() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  positionKeysAndLockDoors(game->gameLevel);
}

void KeysManager::fail(int floor, const std::string& missing) {
  Log::error("Key placement, floor " + std::to_string(floor) + ": " + missing + "; the floor stays unlocked");
}

Keys& KeysManager::keysOf(int floor) { return floor == 2 ? keys2 : floor == 1 ? keys1 : keys0; }

// Applies the same tests as placeFloor but draws nothing and changes nothing. On floor 0 the list
// holds at most one spot.
std::vector<KeyScript*> KeysManager::cardSpotChoices(int floor) {
  const Keys& keys = keysOf(floor);
  std::vector<KeyScript*> out;
  if (floor == 0) {
    if (KeyScript* card = longestPathSpot(keys)) out.push_back(card);
    return out;
  }
  for (const Ref<KeyScript>& ref : keys)
    if (KeyScript* spot = ref.get(); spot && mayHoldCard(floor, *spot)) out.push_back(spot);
  return out;
}

std::vector<KeyScript*> KeysManager::normalSpotChoices(int floor, const KeyScript& card) {
  std::vector<KeyScript*> out;
  const DoorScript* inner = innerDoorOf(card);
  for (const Ref<KeyScript>& ref : keysOf(floor))
    if (KeyScript* spot = ref.get(); spot && leavesOut(*spot, inner)) out.push_back(spot);
  return out;
}

bool KeysManager::findInnerDoor(int floor, FloorKeys& chosen) {
  chosen.innerDoor = innerDoorOf(*chosen.card);
  if (!chosen.innerDoor)
    fail(floor,
         "the last door on the path of the card spot \"" + chosen.card->gameObject().name() + "\" is gone");
  return chosen.innerDoor != nullptr;
}

// The inner door has to be found first, since it decides which spots qualify. The models are
// checked here so that an empty list or a missing card model stops the floor while its doors are
// still untouched.
bool KeysManager::chooseNormalSpot(int floor, Keys& keys, FloorKeys& chosen) {
  if (!findInnerDoor(floor, chosen)) return false;
  const DoorScript* inner = chosen.innerDoor;
  chosen.normal = pickSpot(keys, [inner](const KeyScript& spot) { return leavesOut(spot, inner); });
  if (!chosen.normal) {
    fail(floor, "no key spot whose path leaves out the inner door \"" + inner->gameObject().name() + "\"");
    return false;
  }
  if (normalKeyModels.empty()) {
    fail(floor, "no normal key models");
    return false;
  }
  if (!cardKeyModel) {
    fail(floor, "no card key model");
    return false;
  }
  return true;
}

void KeysManager::lockInnerDoor(const FloorKeys& chosen) {
  chosen.innerDoor->locked = true;
  chosen.innerDoor->opensMe = chosen.normal;
}

// Needs a record completed by chooseNormalSpot: both spots and the card model are dereferenced
// without a check. The models become children of their spots, so a spot hidden on pick-up takes
// its model along.
void KeysManager::showKeys(Keys& keys, const FloorKeys& chosen) {
  for (const Ref<KeyScript>& ref : keys)
    if (KeyScript* spot = ref.get())
      spot->gameObject().setActive(spot == chosen.normal || spot == chosen.card);
  const TemplateRef* model = pickByRandomKeys(normalKeyModels);
  if (model && *model && (*model)->root)
    World::get().instantiate(*(*model)->root, &chosen.normal->transform());
  if (cardKeyModel->root) World::get().instantiate(*cardKeyModel->root, &chosen.card->transform());
}

// Looks up the inner door from the card spot, then shares the private overload with placeFloor.
// The spots are taken as given, without testing them against the selection rules.
bool KeysManager::lockFloor(int level, int floor, KeyScript& card, KeyScript& normal) {
  FloorKeys chosen{&card, nullptr, &normal};
  return findInnerDoor(floor, chosen) && lockFloor(level, floor, chosen);
}

// Finds every door it needs before changing one, so false means no door was touched. The special
// door is looked up on floor 1 whatever the floor, because floor 0's card key opens that door.
bool KeysManager::lockFloor(int level, int floor, const FloorKeys& chosen) {
  DoorsManager* doors = DoorsManager::Instance();
  DoorScript* special = firstDoor(doors ? &doors->doors1 : nullptr, &DoorScript::gameDoor);
  if (floor == 0) {
    if (!special) {
      fail(0, "no door with gameDoor set on floor 1");
      return false;
    }
    lockInnerDoor(chosen);
    // Lifts a permanent seal the door may already carry, which would otherwise stay set beside the
    // ordinary lock.
    special->lockedForever = false;
    special->locked = true;
    special->opensMe = chosen.card;
    return true;
  }
  DoorScript* exit =
      firstDoor(doors ? (floor == 2 ? &doors->doors2 : &doors->doors1) : nullptr, &DoorScript::floorDoor);
  if (!exit) {
    fail(floor, "no door with floorDoor set");
    return false;
  }
  // Required at every level that plays floor 1, although the door is changed here only at level 2.
  if (floor == 1 && !special) {
    fail(1, "no door with gameDoor set");
    return false;
  }
  lockInnerDoor(chosen);
  exit->locked = true;
  exit->opensMe = chosen.card;
  // Sealed for good only while floor 0 stays out of play; at level 3 floor 0 decides it (locked with its card
  // key, or left open when its level data fails).
  if (floor == 1 && level == 2) special->lockedForever = true;
  return true;
}

void KeysManager::placeFloor(int level, int floor) {
  Keys& keys = keysOf(floor);
  FloorKeys chosen;
  // Floor 0's card spot is always the one with the longest path; on the others it is drawn.
  chosen.card = floor == 0
                    ? longestPathSpot(keys)
                    : pickSpot(keys, [floor](const KeyScript& spot) { return mayHoldCard(floor, spot); });
  if (!chosen.card) {
    fail(floor, floor == 0 ? std::string("no key spot with a door on its path")
                           : "no key spot whose path holds more than " +
                                 std::to_string(cardPathAbove(floor)) + (floor == 2 ? " door" : " doors"));
    return;
  }
  // The short-circuit keeps the order: spots are hidden and models created only once the locks are
  // in place.
  if (chooseNormalSpot(floor, keys, chosen) && lockFloor(level, floor, chosen)) showKeys(keys, chosen);
}

// A floor that fails does not stop the ones after it, as placeFloor reports nothing back.
void KeysManager::positionKeysAndLockDoors(int level) {
  placeFloor(level, 2);
  if (level == 1) return;
  placeFloor(level, 1);
  if (level == 2) return;
  placeFloor(level, 0);
}

}  // namespace nw::game
