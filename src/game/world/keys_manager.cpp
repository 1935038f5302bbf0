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

bool pathContains(const KeyScript& spot, const DoorScript* door) {
  return std::any_of(spot.pathFromOperatingRoom.begin(), spot.pathFromOperatingRoom.end(),
                     [door](const Ref<DoorScript>& d) { return d.get() == door; });
}

/// Random pick by random keys of the first live spot that passes `accept`.
template <typename Filter>
KeyScript* pickSpot(Keys& keys, Filter&& accept) {
  Ref<KeyScript>* picked = pickByRandomKeys(keys, [&](const Ref<KeyScript>& k) {
    KeyScript* spot = k.get();
    return spot && accept(*spot);
  });
  return picked ? picked->get() : nullptr;
}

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
    if (spot && pathLength(*spot) > 0 && (!best || pathLength(*spot) > pathLength(*best))) best = spot;
  }
  return best;
}

}  // namespace

KeysManager* KeysManager::Instance() { return Singleton<KeysManager>::get(); }

void KeysManager::awake() {
  keys2 = componentsUnder<KeyScript>(floor2);
  keys1 = componentsUnder<KeyScript>(floor1);
  keys0 = componentsUnder<KeyScript>(floor0);
}

void KeysManager::start() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  positionKeysAndLockDoors(game->gameLevel);
}

void KeysManager::fail(int floor, const std::string& missing) {
  Log::error("Key placement, floor " + std::to_string(floor) + ": " + missing + "; the floor stays unlocked");
}

bool KeysManager::chooseNormalSpot(int floor, Keys& keys, FloorKeys& chosen) {
  chosen.innerDoor = chosen.card->pathFromOperatingRoom.back().get();
  if (!chosen.innerDoor) {
    fail(floor,
         "the last door on the path of the card spot \"" + chosen.card->gameObject().name() + "\" is gone");
    return false;
  }
  const DoorScript* inner = chosen.innerDoor;
  chosen.normal = pickSpot(keys, [inner](const KeyScript& spot) { return !pathContains(spot, inner); });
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

void KeysManager::showKeys(Keys& keys, const FloorKeys& chosen) {
  for (const Ref<KeyScript>& ref : keys)
    if (KeyScript* spot = ref.get())
      spot->gameObject().setActive(spot == chosen.normal || spot == chosen.card);
  const TemplateRef* model = pickByRandomKeys(normalKeyModels);
  if (model && *model && (*model)->root)
    World::get().instantiate(*(*model)->root, &chosen.normal->transform());
  if (cardKeyModel->root) World::get().instantiate(*cardKeyModel->root, &chosen.card->transform());
}

void KeysManager::positionKeysAndLockDoors(int level) {
  DoorsManager* doors = DoorsManager::Instance();
  const Doors* doors2 = doors ? &doors->doors2 : nullptr;
  const Doors* doors1 = doors ? &doors->doors1 : nullptr;

  // Floor 2, at every level.
  FloorKeys top;
  top.card = pickSpot(keys2, [](const KeyScript& spot) { return pathLength(spot) > 1; });
  if (!top.card) {
    fail(2, "no key spot whose path holds more than 1 door");
  } else if (chooseNormalSpot(2, keys2, top)) {
    if (DoorScript* exit = firstDoor(doors2, &DoorScript::floorDoor)) {
      lockInnerDoor(top);
      exit->locked = true;
      exit->opensMe = top.card;
      showKeys(keys2, top);
    } else {
      fail(2, "no door with floorDoor set");
    }
  }
  if (level == 1) return;

  // Floor 1.
  DoorScript* special = firstDoor(doors1, &DoorScript::gameDoor);
  FloorKeys middle;
  middle.card = pickSpot(keys1, [](const KeyScript& spot) { return pathLength(spot) > 3; });
  if (!middle.card) {
    fail(1, "no key spot whose path holds more than 3 doors");
  } else if (chooseNormalSpot(1, keys1, middle)) {
    DoorScript* exit = firstDoor(doors1, &DoorScript::floorDoor);
    if (!exit) {
      fail(1, "no door with floorDoor set");
    } else if (!special) {
      fail(1, "no door with gameDoor set");
    } else {
      lockInnerDoor(middle);
      exit->locked = true;
      exit->opensMe = middle.card;
      // Sealed for good only while floor 0 stays out of play; otherwise floor 0 decides it below (locked
      // with its card key, or left open when its level data fails).
      if (level == 2) special->lockedForever = true;
      showKeys(keys1, middle);
    }
  }
  if (level == 2) return;

  // Floor 0, at every other level; its card spot is always the one with the longest path.
  FloorKeys bottom;
  bottom.card = longestPathSpot(keys0);
  if (!bottom.card) {
    fail(0, "no key spot with a door on its path");
  } else if (chooseNormalSpot(0, keys0, bottom)) {
    if (special) {
      lockInnerDoor(bottom);
      special->lockedForever = false;
      special->locked = true;
      special->opensMe = bottom.card;
      showKeys(keys0, bottom);
    } else {
      fail(0, "no door with gameDoor set on floor 1");
    }
  }
}

}  // namespace nw::game
