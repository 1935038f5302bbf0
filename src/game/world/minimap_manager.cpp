/*
 * Turns the player's height into a floor each frame and leaves only that floor's image active. The
 * choice is kept in currentFloor, from which GetFloor takes its rectangle, so without a player
 * there is nothing to return until an update has found one.
 */
#include "src/game/world/minimap_manager.h"

#include "engine/scene/scene_object.h"
#include "src/common/instance.h"
#include "src/game/world/player_lookup.h"

namespace nw::game {

MinimapManager* MinimapManager::Instance() { return Singleton<MinimapManager>::get(); }

void MinimapManager::onEnable() {
  findPlayerIfEmpty(player);
  update();
}

void MinimapManager::update() {
  Transform* p = player.get();
  if (!p) return;
  const int floor = floorAt(p->position().y);
  Toggle((floor == 2 ? mmFloor2 : floor == 1 ? mmFloor1 : mmFloor0).get());
}

void MinimapManager::Toggle(SceneObject* floor) {
  currentFloor = floor;
  // A null `floor` matches no live image, so all of them are hidden.
  for (const Ref<SceneObject>* image : {&mmFloor2, &mmFloor1, &mmFloor0})
    if (SceneObject* o = image->get()) o->setActive(o == floor);
}

RectTransform* MinimapManager::GetFloor() const {
  SceneObject* floor = currentFloor.get();
  return floor ? floor->getComponent<RectTransform>() : nullptr;
}

}  // namespace nw::game
