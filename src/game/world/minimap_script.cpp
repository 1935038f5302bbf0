/*
 * Places a UI element from the player's world position each frame, with world z as the vertical
 * axis.
 */
#include "src/game/world/minimap_script.h"

#include "src/game/world/player_lookup.h"

namespace nw::game {

void MinimapScript::onEnable() {
  findPlayerIfEmpty(player);
  myRect = getComponent<RectTransform>();
  update();
}

void MinimapScript::update() {
  Transform* p = player.get();
  RectTransform* rect = myRect.get();
  if (!p || !rect) return;
  const Vec3 at = p->position();
  // With 4 units per metre and a centre x of 10, a player at x 15 gives 20.
  rect->anchoredPosition = {(at.x - mapCenterX) * pxForMeter, (at.z - mapCenterZ) * pxForMeter};
}

}  // namespace nw::game
