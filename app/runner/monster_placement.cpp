/*
 * Puts at most one monster on each of the top floors that the current level brings into play.
 * shutInByLock rules out key spots behind a locked door, and placeMonsters takes the farthest of
 * the rest and instantiates the template there. The managers and the tagged player must already
 * exist, so the scene has to be loaded first; without them nothing is placed.
 */
#include "app/runner/monster_placement.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/scene_file.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/level/game_manager.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::runner {

// Doors are matched by identity, and null references are passed over. A spot with an empty path is
// never shut in.
bool shutInByLock(const game::KeyScript& spot, const std::vector<Ref<game::DoorScript>>& floorDoors) {
  auto lockedHere = [&](const game::DoorScript* door) {
    return door && (door->locked || door->lockedForever) &&
           std::any_of(floorDoors.begin(), floorDoors.end(),
                       [door](const Ref<game::DoorScript>& d) { return d.get() == door; });
  };
  return std::any_of(spot.pathFromOperatingRoom.begin(), spot.pathFromOperatingRoom.end(),
                     [&](const Ref<game::DoorScript>& d) { return lockedHere(d.get()); });
}

int placeMonsters() {
  const game::KeysManager* keys = game::KeysManager::Instance();
  const game::GameManager* gm = game::GameManager::Instance();
  const game::DoorsManager* doors = game::DoorsManager::Instance();
  SceneObject* player = World::get().findWithTag(game::tags::kPlayer);
  if (!keys || !gm || !doors || !player) return 0;
  std::string error;
  const std::unique_ptr<SceneObject> original = SceneFiles::loadTemplate("templates/monster.json", error);
  if (!original) return 0;
  const Vec3 wakes = player->transform().position();
  const std::vector<Ref<game::KeyScript>>* floors[] = {&keys->keys2, &keys->keys1, &keys->keys0};
  const std::vector<Ref<game::DoorScript>>* floorDoors[] = {&doors->doors2, &doors->doors1, &doors->doors0};
  int placed = 0;
  // Slot i of both arrays is floor 2 - i, so they must keep the same order. Level 1 fills only
  // floor 2, level 2 adds floor 1, and level 3 or above fills all three.
  for (int i = 0; i < 3 && i < gm->gameLevel; ++i) {
    const auto* floor = floors[i];
    const game::KeyScript* farthest = nullptr;
    for (const Ref<game::KeyScript>& k : *floor)
      if (k && !shutInByLock(*k, *floorDoors[i]) &&
          (!farthest ||
           distance(k->transform().position(), wakes) > distance(farthest->transform().position(), wakes)))
        farthest = k.get();
    // A floor whose spots are all missing or shut in gets no monster and is not counted.
    if (!farthest) continue;
    const Vec3 feet = farthest->transform().position();
    // The one template is moved for each floor before it is copied.
    original->transform().setPosition(feet);
    SceneObject* made = World::get().instantiate(*original);
    if (auto* agent = made->getComponent<NavAgent>()) agent->warp(feet);
    if (auto* mind = made->getComponent<game::MonsterMind>()) {
      // Set before the mind is enabled, so it starts with its floor known.
      mind->myMainFloor = 2 - i;
      mind->setEnabled(true);
    }
    ++placed;
  }
  return placed;
}

}  // namespace nw::runner
