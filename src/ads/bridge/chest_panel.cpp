/*
 * Each physics step moves the displayed bar towards fillAmountTarget, and the thresholds are
 * tested on the bar, not on the target. Taps raise the target, idle time lowers it and the end of
 * a rewarded video sets it to 1. Enabling the panel resets this state, so the same panel can serve
 * for another chest.
 */
#include "src/ads/bridge/chest_panel.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/weak_callback.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/ads/bridge/ad_module_manager.h"

namespace nw::game::QAVR::AdModule {

// A boundary belongs to the faster step: 0.25 already gives 1.5 and 0.75 gives 2.5.
float ChestPanel::chestSpeedFor(float fill) {
  if (fill < 0.25f) return 1;
  if (fill < 0.5f) return 1.5f;
  if (fill < 0.75f) return 2;
  return 2.5f;
}

void ChestPanel::awake() {
  registerMessage("OpenChest", [this](const std::string&) { OpenChest(); });
  registerMessage("ClosePanel", [this](const std::string&) { ClosePanel(); });
}

void ChestPanel::onEnable() {
  if (Button* chest = openChestButton.get()) {
    // Listeners are cleared first because the panel can be enabled many times; otherwise one tap
    // would call OpenChest once per earlier enabling.
    chest->onClick.clear();
    chest->onClick.add(weakCallback(this, &ChestPanel::OpenChest), this);
  }
  if (Button* ok = okButton.get()) {
    ok->onClick.clear();
    ok->onClick.add(weakCallback(this, &ChestPanel::ClosePanel), this);
  }
  if (Image* bar = progressBar.get()) bar->setFillAmount(0);
  chestIsOpen = false;
  rewardVideoPlayed = false;
  fillAmountTarget = 0;
  hitTimer = 0;
  if (Application::isEditor()) {
    adTag = AdModuleManager::Instance()->debugAdTag;
  } else {
    AdEmpty* bridge = AdEmpty::Instance();
    adTag = bridge && bridge->AdTag;
  }
}

void ChestPanel::OpenChest() {
  hitTimer = 0;
  fillAmountTarget = std::min(fillAmountTarget + kTapFill, 1.0f);
}

void ChestPanel::ClosePanel() {
  if (SceneObject* tip = TipRewardPanel.get()) tip->setActive(false);
  gameObject().setActive(false);
}

void ChestPanel::fixedUpdate() {
  const float dt = Time::fixedDeltaTime;
  Image* bar = progressBar.get();
  const float current = bar ? bar->fillAmount() : 0;
  // At a step of 0.02 s the share is 0.2, so a bar at 0 with target 0.5 goes to 0.1 and then 0.18.
  // The clamp keeps a long step from overshooting the target.
  const float t = std::clamp(dt * kFollowRate, 0.0f, 1.0f);
  const float fill = current + (fillAmountTarget - current) * t;
  if (bar) bar->setFillAmount(fill);
  if (Animator* anim = chestAnim.get()) anim->speed = chestSpeedFor(fill);

  hitTimer += dt;
  if (hitTimer > kDrainAfter && !chestIsOpen)
    fillAmountTarget = std::max(fillAmountTarget - dt * kDrainRate, 0.0f);

  // requestVideo leaves rewardVideoPlayed false when it could not ask, so the attempt is repeated
  // on later steps while the bar is high enough.
  if (fill >= kVideoAt && !rewardVideoPlayed && adTag) requestVideo();

  // The bar closes only a share of the gap per step and creeps towards 1, hence a threshold just
  // below it. The flag is set before the action runs, so the reward is paid once per enabling.
  if (fill >= kOpenAt && !chestIsOpen) {
    chestIsOpen = true;
    if (videoRewardAction) videoRewardAction();
    startRoutine(showTipLater());
  }
}

void ChestPanel::requestVideo() {
  AdEmpty* bridge = AdEmpty::Instance();
  if (!bridge) return;
  // Removing first leaves a single registration after repeated attempts. It is added before the
  // request because the bridge may answer at once, inside ADShowReward.
  bridge->RewardVideoEndCallback.remove(this);
  bridge->RewardVideoEndCallback.add(weakCallback(this, &ChestPanel::SetFillAmountTarget), this);
  const bool enableAD = AdModuleManager::Instance()->EnableAD;
  if ((Application::platform() == RuntimePlatform::Android && enableAD) || Application::isEditor()) {
    bridge->ADShowReward(kChestAward);
    rewardVideoPlayed = true;
  } else {
    Log::info(std::string("未启用广告 EnableAD:") + (enableAD ? "True" : "False"));
  }
}

// The tip is fetched after the wait, as it may be gone by then. An empty rewardString leaves the
// tip's own text in place.
Routine ChestPanel::showTipLater() {
  co_await WaitForSeconds{kTipDelay};
  SceneObject* tip = TipRewardPanel.get();
  if (!tip) co_return;
  tip->setActive(true);
  if (rewardString.empty()) co_return;
  if (SceneObject* textObject = tip->findChild("RewardText"))
    if (Text* text = textObject->getComponent<Text>()) text->text = rewardString;
}

void ChestPanel::onDestroy() {
  if (AdEmpty* bridge = AdEmpty::Instance()) bridge->RewardVideoEndCallback.remove(this);
}

}  // namespace nw::game::QAVR::AdModule
