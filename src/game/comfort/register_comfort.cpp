#include "src/game/comfort/register_comfort.h"

#include "engine/scene/component_types.h"
#include "src/game/comfort/comfort_view.h"

namespace nw::game {

void registerComfortComponents() { registerComponentType<ComfortView>("ComfortView"); }

}  // namespace nw::game
