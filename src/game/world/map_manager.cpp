/*
 * Copies the minimap's current plan onto the large map when enabled; without a current floor the
 * plan and marker stay as they were.
 */
#include "src/game/world/map_manager.h"

#include "engine/scene/scene_object.h"

namespace nw::game {

void MapManager::onEnable() {
  MinimapManager* minimap = mmManager.get();
  RectTransform* floor = minimap ? minimap->GetFloor() : nullptr;
  if (!floor) return;
  Image* plan = mapImage.get();
  if (const Image* shown = floor->getComponent<Image>(); plan && shown) {
    plan->sprite = shown->sprite;
    plan->spriteTexture = shown->spriteTexture;
  }
  // The marker moves opposite to the plan's shift: a plan at (-30, 12) puts it at (30, -12).
  if (RectTransform* marker = mapPlayer.get()) marker->anchoredPosition = -floor->anchoredPosition;
}

}  // namespace nw::game
