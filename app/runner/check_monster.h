#pragma once
// The part of the content check that looks at the monster template: what the monster's brain, eyes, door
// volumes and voices expect of it.

#include <span>
#include <string>

#include "app/runner/check_failure.h"

namespace nw::runner {

/// Checks the monster template `file` (a path, or a name under the content folder):
/// - its root walks with a NavAgent whose paths are cut at closed doors (CutAtClosed), plays an Animator
///   whose controller has the bool "Walking" and calls PlayFootStep, and carries a MonsterMind that starts
///   switched off (a greeting switches it on) and a MonsterAudio with two voices of their own and at least
///   two different footstep clips;
/// - a MonsterVision on an object with a camera that is never drawn (not tagged "MainCamera") and whose
///   frustum is sane (field of view inside 0..180 degrees, 0 < near < far);
/// - a MonsterTriggers on an object with a trigger volume that moves with a kinematic body, on the layer
///   rays ignore;
/// - no solid collider anywhere in the monster, which would block sight rays and the player's way;
/// - every clip its voices play (steps, heavy steps, moans) among `captioned`, the clips the HUD's captions
///   name (left out when `captioned` is empty).
void checkMonster(const std::string& file, std::span<const std::string> captioned, const ReportFailure& fail);

}  // namespace nw::runner
