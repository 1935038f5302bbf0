#include "src/ads/bridge/ad_module_manager.h"

#include "engine/core/clock.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "src/common/instance.h"
#include "src/common/settings_keys.h"

namespace nw::game::QAVR::AdModule {

AdModuleManager* AdModuleManager::Instance() {
  return Singleton<AdModuleManager>::getOrCreate("AdModuleManager");
}

void AdModuleManager::awake() { Singleton<AdModuleManager>::claim(this, Duplicate::DestroyComponent); }

void AdModuleManager::fixedUpdate() {
  if (chestCDTimer > 0) chestCDTimer -= Time::fixedDeltaTime;
}

ScreenOrientation AdModuleManager::orientation() const {
  return Application::isEditor() ? debugScreenOrientation : Screen::orientation();
}

ChestPanel* AdModuleManager::selectPanel() {
  currentChestPanel = orientation() == ScreenOrientation::Portrait ? chestPanel_V : chestPanel_H;
  return currentChestPanel.get();
}

void AdModuleManager::AddChestPanelReward(std::function<void()> action, const std::string& rewardText) {
  ChestPanel* panel = selectPanel();
  if (!panel) return;
  panel->videoRewardAction = std::move(action);
  panel->rewardString = rewardText;
}

bool AdModuleManager::gateAllows() const {
  if (activeByEnableAD && !EnableAD) return false;
  if (showChestOnlyOnce && Settings::getInt(game::keys::kHasBeenShowChestPanel, 0) == 1) return false;
  if (showChestHaveCD && chestCDTimer > 0) return false;
  return true;
}

void AdModuleManager::showSelectedChest() {
  if (ChestPanel* panel = selectPanel()) panel->gameObject().setActive(true);
  if (showChestOnlyOnce) Settings::setInt(game::keys::kHasBeenShowChestPanel, 1);
  if (showChestHaveCD) chestCDTimer = showChestCD;
}

Routine AdModuleManager::showAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  showSelectedChest();
}

void AdModuleManager::ShowChestPanel(float delayTime) {
  if (!gateAllows()) return;
  startRoutine(showAfter(delayTime));
}

}  // namespace nw::game::QAVR::AdModule
