/*
 * Stores a stun as its end time, replacing any earlier one.
 */
#include "src/game/player/first_person_controller.h"

#include "engine/core/clock.h"

namespace nw::game {

void FirstPersonController::Stun(float seconds) { StunTimer = Time::time() + seconds; }

}  // namespace nw::game
