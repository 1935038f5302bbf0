#pragma once

#include <string>

namespace nw {

/// Registers the Animator for scene files and the "AnimatorController" asset loader: a controller named
/// "monster" is read from `<contentDir>/animators/monster.json`.
void registerAnimComponents(std::string contentDir);

}  // namespace nw
