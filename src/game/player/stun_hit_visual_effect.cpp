/*
 * Treats StunTimer as the game time at which the stun ends; with 0.25 s left, the colour is a
 * quarter of the way to Solid.
 */
#include "src/game/player/stun_hit_visual_effect.h"

#include "engine/core/clock.h"

namespace nw::game {

void StunHitVisualEffect::start() { StunRamka = getComponent<Image>(); }

void StunHitVisualEffect::update() {
  Image* frame = StunRamka.get();
  if (!frame) return;
  FirstPersonController* fpc = FPC.get();
  RealTimer = fpc ? fpc->StunTimer - Time::time() : 0;
  frame->color = RealTimer > 0 ? lerp(Transparent, Solid, clamp01(RealTimer)) : Transparent;
}

}  // namespace nw::game
