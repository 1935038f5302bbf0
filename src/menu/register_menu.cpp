/*
 * Ties each component type to the string that scene files use for it. The strings are part of the
 * content format, so changing one means changing the scenes that carry it. The last two types live
 * in the ad module's namespace, but their registered names leave that out.
 */
#include "src/menu/register_menu.h"

#include "engine/scene/component_types.h"
#include "src/ads/bridge/ad_module_manager.h"
#include "src/ads/bridge/chest_panel.h"
#include "src/menu/btn_url.h"
#include "src/menu/button_you_tube.h"
#include "src/menu/change_image.h"
#include "src/menu/cheat_activator.h"
#include "src/menu/extra_info_module.h"
#include "src/menu/menu_manager.h"
#include "src/menu/rate_as.h"

namespace nw::game {

void registerMenuComponents() {
  registerComponentType<MenuManager>("MenuManager");
  registerComponentType<CheatActivator>("CheatActivator");
  registerComponentType<ExtraInfoModule>("ExtraInfoModule");
  registerComponentType<RateAs>("RateAs");
  registerComponentType<BtnUrl>("BtnUrl");
  registerComponentType<ButtonYouTube>("ButtonYouTube");
  registerComponentType<ChangeImage>("ChangeImage");
  registerComponentType<QAVR::AdModule::AdModuleManager>("AdModuleManager");
  registerComponentType<QAVR::AdModule::ChestPanel>("ChestPanel");
}

}  // namespace nw::game
