/*
 * Counts down in unscaled time, so a frozen game doesn't hold it up, then notifies the button and
 * destroys its own object. GetReward pays through the menu independently of that countdown.
 */
#include "src/ads/framework/zur_hz_show_reward.h"

#include "engine/core/clock.h"
#include "engine/scene/world.h"
#include "src/ads/framework/ad_pause.h"
#include "src/ads/framework/zur_hz_btn_reward.h"
#include "src/menu/menu_manager.h"

namespace nw::game {

void ZURHZshowReward::update() {
  t -= Time::unscaledDeltaTime();
  if (t >= 0) return;
  // The button is optional: without one, or without its reward component, the companion is still
  // removed.
  if (SceneObject* button = btn.get())
    if (ZURHZbtnReward* reward = button->getComponent<ZURHZbtnReward>()) reward->EndLoading();
  World::get().destroy(&gameObject());
}

void ZURHZshowReward::GetReward() {
  if (rewardType != 0) return;
  if (MenuManager* menu = MenuManager::Instance()) menu->RewardMoney();
}

void ZURHZshowReward::PauseOn() { adPauseOn(isPause); }

void ZURHZshowReward::PauseOff() { adPauseOff(isPause); }

}  // namespace nw::game
