#pragma once
// The keyboard and controller shortcuts for the game's HUD, the same for the window and the input scripts,
// by the bindings in force (game::KeyBindings; by default E or Space, and the controller's A, press
// whichever context button is shown: door, hide, reveal, pick up; M opens or closes the map; Esc pauses or
// resumes, or closes the settings screen when it is open; F11 switches full screen). A shortcut acts as a tap
// at its button's centre, so it presses only a button that a finger could reach there: nothing under an open
// prompt or panel. While a line of the controls screen waits for a key, keys do nothing here.

#include <functional>

#include "engine/input/key_code.h"

namespace nw::runner {

/// Acts on a key that went down; `toggleFullscreen` is the window's (empty: F11 does nothing). True when the
/// key did something.
bool handleGameKey(KeyCode key, const std::function<void()>& toggleFullscreen);

}  // namespace nw::runner
