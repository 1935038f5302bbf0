#pragma once

namespace nw::game {

/// Makes the hideout components known to scene files: HideoutPoint, HideoutScript, HideoutManager.
void registerHideoutComponents();

}  // namespace nw::game
