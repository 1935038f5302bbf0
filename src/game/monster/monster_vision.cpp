/*
 * Decides whether the player is seen: hiding can rule it out at once, otherwise the frustum and
 * ray test has the answer.
 */
#include "src/game/monster/monster_vision.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/monster/renderer_extensions.h"
#include "src/game/player/player_triggers.h"

namespace nw::game {

void MonsterVision::onEnable() {
  myEyes = getComponent<Camera>();
  SceneObject* player = World::get().findWithTag(tags::kPlayer);
  playerHead = player ? player->getComponentInChildren<Renderer>() : nullptr;
}

bool MonsterVision::CheckForPlayer(bool ignoreHideouts) {
  // A call that comes before the camera is bound does the lookup itself, which also finds the
  // player's renderer afresh.
  if (!myEyes.get()) onEnable();
  if (const PlayerTriggers* triggers = PlayerTriggers::Instance();
      triggers && triggers->isHiding && !ignoreHideouts)
    return false;
  return RendererExtensions::IsVisibleFrom(playerHead.get(), myEyes.get());
}

}  // namespace nw::game
