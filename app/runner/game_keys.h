#pragma once
// The keyboard shortcuts for the game's HUD: E or Space presses whichever context button is shown (door,
// hide, reveal, pick up), M opens or closes the map, Esc pauses or resumes, F11 switches full screen.

#include <functional>

#include "engine/input/key_code.h"

namespace nw::runner {

/// Acts on a key that went down; `toggleFullscreen` is the window's. True when the key did something.
bool handleGameKey(KeyCode key, const std::function<void()>& toggleFullscreen);

}  // namespace nw::runner
