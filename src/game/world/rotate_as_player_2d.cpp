/*
 * Turns a UI element with the player by copying the player's y angle into the element's local z
 * angle each frame.
 */
#include "src/game/world/rotate_as_player_2d.h"

#include "src/game/world/player_lookup.h"

namespace nw::game {

void RotateAsPlayer2D::onEnable() {
  findPlayerIfEmpty(player);
  myRect = getComponent<RectTransform>();
  update();
}

void RotateAsPlayer2D::update() {
  Transform* p = player.get();
  RectTransform* rect = myRect.get();
  if (!p || !rect) return;
  // The x and y angles are set to zero, which keeps the element flat.
  rect->transform().setLocalEulerAngles({0, 0, p->eulerAngles().y});
}

}  // namespace nw::game
