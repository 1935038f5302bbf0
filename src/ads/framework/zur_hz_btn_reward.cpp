/*
 * Turns a "ShowRewardedVideo" message or a direct call into the bridge's reward dialog, whose
 * callback pays out through the menu.
 */
#include "src/ads/framework/zur_hz_btn_reward.h"

#include "engine/core/log.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/menu/menu_manager.h"

namespace nw::game {

void ZURHZbtnReward::awake() {
  registerMessage("ShowRewardedVideo", [this](const std::string&) { ShowRewardedVideo(); });
}

void ZURHZbtnReward::ShowRewardedVideo() {
  Log::error("强行给与500块奖励");
  AdEmpty* bridge = AdEmpty::Instance();
  if (!bridge) return;
  // The callback looks the menu up when it runs, so no menu pointer is held while the dialog is
  // open.
  bridge->ShowRewardPanel("观看视频获得奖励", [] {
    if (MenuManager* menu = MenuManager::Instance()) menu->RewardMoney();
  });
}

}  // namespace nw::game
