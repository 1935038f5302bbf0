/*
 * Ends any running capture, then resets the bindings, when the "ResetKeys" message arrives.
 */
#include "src/game/comfort/controls_panel.h"

#include <string>

#include "src/game/comfort/key_bindings.h"

namespace nw::game {

void ControlsPanel::awake() {
  registerMessage("ResetKeys", [this](const std::string&) { ResetKeys(); });
}

void ControlsPanel::ResetKeys() {
  KeyBindings::endCapture();
  KeyBindings::resetAll();
}

}  // namespace nw::game
