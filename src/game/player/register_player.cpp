/*
 * Registers the player's component types in one call, each under a string that matches its class
 * name exactly. The strings are plain data that the compiler does not compare with the classes, so
 * renaming a class leaves its registered name as it was.
 */
#include "src/game/player/register_player.h"

#include "engine/scene/component_types.h"
#include "src/game/player/character_animator.h"
#include "src/game/player/first_person_controller.h"
#include "src/game/player/mouse_look.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_boosters.h"
#include "src/game/player/player_movement.h"
#include "src/game/player/player_triggers.h"
#include "src/game/player/stun_hit_visual_effect.h"
#include "src/game/player/ui_boosters.h"

namespace nw::game {

void registerPlayerComponents() {
  registerComponentType<PlayerMovement>("PlayerMovement");
  registerComponentType<MouseLook>("MouseLook");
  registerComponentType<PlayerTriggers>("PlayerTriggers");
  registerComponentType<HidingClock>("HidingClock");
  registerComponentType<PlayerAudio>("PlayerAudio");
  registerComponentType<PlayerBoosters>("PlayerBoosters");
  registerComponentType<UIBoosters>("UIBoosters");
  registerComponentType<FirstPersonController>("FirstPersonController");
  registerComponentType<StunHitVisualEffect>("StunHitVisualEffect");
  // Spelt in lower case throughout, as the class is, unlike the other names here.
  registerComponentType<characteranimator>("characteranimator");
}

}  // namespace nw::game
