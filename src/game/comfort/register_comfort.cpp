#include "src/game/comfort/register_comfort.h"

#include "engine/scene/component_types.h"
#include "src/game/comfort/caption_board.h"
#include "src/game/comfort/comfort_text.h"
#include "src/game/comfort/comfort_view.h"
#include "src/game/comfort/settings_row.h"

namespace nw::game {

void registerComfortComponents() {
  registerComponentType<ComfortView>("ComfortView");
  registerComponentType<ComfortText>("ComfortText");
  registerComponentType<SettingsRow>("SettingsRow");
  registerComponentType<CaptionBoard>("CaptionBoard");
}

}  // namespace nw::game
