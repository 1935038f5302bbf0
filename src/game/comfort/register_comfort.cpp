/*
 * Ties the comfort component classes to their names, then starts the key bindings' work at each
 * frame start.
 */
#include "src/game/comfort/register_comfort.h"

#include "engine/scene/component_types.h"
#include "src/game/comfort/binding_row.h"
#include "src/game/comfort/caption_board.h"
#include "src/game/comfort/comfort_text.h"
#include "src/game/comfort/comfort_view.h"
#include "src/game/comfort/controls_panel.h"
#include "src/game/comfort/key_bindings.h"
#include "src/game/comfort/settings_row.h"

namespace nw::game {

void registerComfortComponents() {
  registerComponentType<ComfortView>("ComfortView");
  registerComponentType<ComfortText>("ComfortText");
  registerComponentType<SettingsRow>("SettingsRow");
  registerComponentType<CaptionBoard>("CaptionBoard");
  registerComponentType<BindingRow>("BindingRow");
  registerComponentType<ControlsPanel>("ControlsPanel");
  // Registers no component: it gets KeyBindings::apply() run each frame, and without it a rebind
  // would be stored but not reach the walking axes.
  registerKeyBindings();
}

}  // namespace nw::game
