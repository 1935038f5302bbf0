#pragma once
// The part of the content check that looks at the player: what a monster's sight aims at and hits, and the
// boosters' durations.

#include "app/runner/check_failure.h"

namespace nw::runner {

/// Checks the player of the loaded scene (the object tagged "Player"; its absence is the caller's to report):
/// - an object tagged "PlayerHead" in its subtree, other than PlayerMovement's head (Die() switches the
///   tagged object off, while the head falls with the view), carrying an enabled solid collider on a layer
///   rays see, which moves with a rigid body (a static collider stays where the player started);
/// - the first renderer of the player's subtree, which a monster's sight aims at, with its origin inside
///   that collider, and no other collider of the player that a ray meets around that origin;
/// - every booster duration positive.
void checkPlayer(const ReportFailure& fail);

}  // namespace nw::runner
