/*
 * Ties component classes to the names under which scene files know them. registerGameComponents is
 * the single entry point: it registers the level and ads types itself, then hands over to one
 * function per remaining area, such as player, doors or menu. It keeps no state of its own and
 * reports no result. It has to run before a scene that uses these names is loaded.
 */
#include "src/game/register_game.h"

#include "engine/scene/component_types.h"
#include "src/ads/bridge/ad_button.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/ads/bridge/plat.h"
#include "src/ads/framework/audience_measurement_starter.h"
#include "src/ads/framework/cloud_connector.h"
#include "src/ads/framework/load_image.h"
#include "src/ads/framework/test_ads.h"
#include "src/ads/framework/zur_adman.h"
#include "src/ads/framework/zur_flurry.h"
#include "src/ads/framework/zur_hz_btn_reward.h"
#include "src/ads/framework/zur_hz_crosspromo.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/ads/framework/zur_hz_show.h"
#include "src/ads/framework/zur_hz_show_reward.h"
#include "src/ads/framework/zur_loading.h"
#include "src/game/comfort/register_comfort.h"
#include "src/game/level/death_recap.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/overlays.h"
#include "src/game/level/tutorial_manager.h"
#include "src/game/level/ui_manager.h"
#include "src/game/monster/register_monster.h"
#include "src/game/player/register_player.h"
#include "src/game/world/register_doors.h"
#include "src/game/world/register_hideouts.h"
#include "src/game/world/register_map.h"
#include "src/menu/register_menu.h"

namespace nw::game {

// A new component type needs a line here or in the function of its area; defining the class alone
// does not register it.
void registerGameComponents() {
  // The template argument picks the class and the string is the name it is registered under. The
  // two are independent for the compiler, so renaming a class leaves the string, and with it the
  // scene files, unchanged.
  registerComponentType<GameManager>("GameManager");
  registerComponentType<WorldInit>("WorldInit");
  registerComponentType<GameOver>("GameOver");
  registerComponentType<UIManager>("UIManager");
  registerComponentType<DeathRecap>("DeathRecap");
  registerComponentType<TutorialManager>("TutorialManager");
  registerComponentType<TimedMessage>("TimedMessage");
  registerComponentType<HideByTimer>("HideByTimer");
  registerComponentType<ShowHide>("ShowHide");
  registerComponentType<LoadingAnim>("LoadingAnim");
  registerComponentType<HideLoadingImage>("HideLoadingImage");
  registerComponentType<BonusMoneyForKillVisualize>("BonusMoneyForKillVisualize");
  registerComponentType<Resizer>("Resizer");
  registerComponentType<ZURFlurry>("ZURFlurry");
  registerComponentType<ZURHZshow>("ZURHZshow");
  registerComponentType<ZURHZinit>("ZURHZinit");
  registerComponentType<CloudConnector>("CloudConnector");
  registerComponentType<ZURHZbtnReward>("ZURHZbtnReward");
  registerComponentType<ZURHZCrosspromo>("ZURHZCrosspromo");
  registerComponentType<ZURHZCrosspromoShow>("ZURHZCrosspromoShow");
  registerComponentType<ZURHZshowReward>("ZURHZshowReward");
  registerComponentType<ZURLoading>("ZURLoading");
  registerComponentType<LoadImage>("LoadImage");
  registerComponentType<TestAds>("TestAds");
  registerComponentType<ZurAdman>("ZurAdman");
  registerComponentType<AudienceMeasurementStarter>("AudienceMeasurementStarter");
  registerComponentType<AdEmpty>("AdEmpty");
  registerComponentType<ADButton>("ADButton");
  // The lower-case name follows the spelling of the class.
  registerComponentType<plat>("plat");
  // From here on each call registers a whole area, so a type belonging to one of these areas is
  // added in that area's function.
  registerPlayerComponents();
  registerComfortComponents();
  registerDoorAndKeyComponents();
  registerHideoutComponents();
  registerMapAndAmbienceComponents();
  registerMonsterComponents();
  registerMenuComponents();
}

}  // namespace nw::game
