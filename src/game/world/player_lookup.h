#pragma once
// The map widgets follow the player object, found by its "Player" tag the first time they need it.

#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"

namespace nw::game {

/// Fills an empty `player` with the transform of the active object tagged "Player" (stays empty without one).
inline void findPlayerIfEmpty(Ref<Transform>& player) {
  if (player) return;
  if (SceneObject* o = World::get().findWithTag(tags::kPlayer)) player = &o->transform();
}

}  // namespace nw::game
