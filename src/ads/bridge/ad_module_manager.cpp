/*
 * Requests to show a chest come from a message, from game code or from the start-up routine, and
 * pass gateAllows before showSelectedChest turns a panel on. Showing a chest also writes the state
 * the gate reads next time: the stored once-only flag and the cool-down timer, which fixedUpdate
 * counts down. Hiding works on currentChestPanel, the panel picked last. EnableAD is read from the
 * activity at start and can be changed later by message.
 */
#include "src/ads/bridge/ad_module_manager.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "src/ads/bridge/ad_button.h"
#include "src/common/instance.h"
#include "src/common/settings_keys.h"

namespace nw::game::QAVR::AdModule {

AdModuleManager* AdModuleManager::Instance() {
  return Singleton<AdModuleManager>::getOrCreate("AdModuleManager");
}

namespace {

const char* boolText(bool value) { return value ? "True" : "False"; }

/// `text` as a float, or nothing when it is not one number (surrounding white space allowed).
std::optional<float> parseFloat(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const float value = std::strtof(begin, &end);
  if (end == begin) return std::nullopt;
  while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
  // Anything left after the number and its trailing white space rejects the text: "3 " gives 3,
  // "3s" gives nothing. strtof also accepts "nan" and "inf", which is why HideChestPanel tests for
  // a finite value.
  if (*end != '\0') return std::nullopt;
  return value;
}

}  // namespace

void AdModuleManager::awake() {
  // A manager that fails to claim the instance stops here, so it does not register message
  // handlers.
  if (!Singleton<AdModuleManager>::claim(this, Duplicate::DestroyComponent)) return;
  registerMessage("ShowChestPanel", [this](const std::string&) { ShowChestPanel(); });
  registerMessage("HideChestPanel", [this](const std::string& para) { HideChestPanel(para); });
  registerMessage("SetEnableAD", [this](const std::string& value) { SetEnableAD(value); });
}

void AdModuleManager::start() {
  // In the editor there is no activity to ask, so EnableAD keeps its value, as it also does on a
  // device when the read fails.
  if (!Application::isEditor()) {
    std::string error;
    if (std::optional<bool> value = CurrentActivity::boolField("EnableAD", &error)) {
      EnableAD = *value;
      Log::info(std::string("获取 EnableAD:") + boolText(EnableAD));
    } else {
      Log::error("Exception: " + error);
    }
  }
  Log::info(std::string("EnableAD : ") + boolText(EnableAD));
  if (showChestOnGameStart) startRoutine(showOnGameStart());
}

// The last step may take the timer slightly below zero, which the gate treats as run out.
void AdModuleManager::fixedUpdate() {
  if (chestCDTimer > 0) chestCDTimer -= Time::fixedDeltaTime;
}

ScreenOrientation AdModuleManager::orientation() const {
  return Application::isEditor() ? debugScreenOrientation : Screen::orientation();
}

ChestPanel* AdModuleManager::selectPanel() {
  // Only Portrait selects chestPanel_V; every other orientation value gets chestPanel_H. The
  // choice is stored so that hideCurrent need not ask for the orientation again, which may have
  // changed meanwhile.
  currentChestPanel = orientation() == ScreenOrientation::Portrait ? chestPanel_V : chestPanel_H;
  return currentChestPanel.get();
}

void AdModuleManager::AddChestPanelReward(std::function<void()> action, const std::string& rewardText) {
  ChestPanel* panel = selectPanel();
  if (!panel) return;
  panel->videoRewardAction = std::move(action);
  panel->rewardString = rewardText;
}

// Each condition counts only when its own switch is on; with all three switches off a chest may
// appear at any time.
bool AdModuleManager::gateAllows() const {
  if (activeByEnableAD && !EnableAD) return false;
  if (showChestOnlyOnce && Settings::getInt(game::keys::kHasBeenShowChestPanel, 0) == 1) return false;
  if (showChestHaveCD && chestCDTimer > 0) return false;
  return true;
}

void AdModuleManager::showSelectedChest() {
  if (ChestPanel* panel = selectPanel()) panel->gameObject().setActive(true);
  if (showChestOnlyOnce) Settings::setInt(game::keys::kHasBeenShowChestPanel, 1);
  // With the default of 300 the gate refuses further chests until fixedUpdate has counted off 300
  // s.
  if (showChestHaveCD) chestCDTimer = showChestCD;
}

// The panel is picked after the wait, so turning the screen during the delay is taken into
// account.
Routine AdModuleManager::showAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  showSelectedChest();
}

void AdModuleManager::AddChestPanelReward(const std::vector<Ref<ADButton>>& ADButtons,
                                          const std::string& rewardText) {
  AddChestPanelReward(
      [ADButtons] {
        for (const Ref<ADButton>& b : ADButtons) {
          ADButton* button = b.get();
          if (!button || !button->gameObject().activeInHierarchy()) continue;
          Settings::setInt(button->key, 1);
          button->gameObject().setActive(false);
          return;
        }
      },
      rewardText);
}

// The gate is asked after the wait, unlike in the delayed ShowChestPanel, so an EnableAD set by
// message during these 3 s still counts.
Routine AdModuleManager::showOnGameStart() {
  co_await WaitForSeconds{kGameStartDelay};
  ShowChestPanel();
}

void AdModuleManager::ShowChestPanel() {
  if (gateAllows()) showSelectedChest();
}

void AdModuleManager::hideCurrent() {
  if (ChestPanel* panel = currentChestPanel.get()) panel->gameObject().setActive(false);
}

// The panel hidden is the one that is current when the wait ends, not the one current when it
// began.
Routine AdModuleManager::hideAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  hideCurrent();
}

void AdModuleManager::HideChestPanel(const std::string& para) {
  const std::optional<float> seconds = parseFloat(para);
  if (!seconds) Log::error("FormatException: Input string was not in a correct format: \"" + para + "\"");
  // A wait that could never end (NaN, infinity) or that lies in the past hides the panel now.
  if (!seconds || !std::isfinite(*seconds) || *seconds <= 0) {
    hideCurrent();
    return;
  }
  startRoutine(hideAfter(*seconds));
}

void AdModuleManager::SetEnableAD(const std::string& value) {
  std::string lower = value;
  // The cast to unsigned char is required because tolower is undefined for negative char values
  // other than EOF. "TRUE" thus switches adverts on, while "1" or " true" switches them off.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EnableAD = lower == "true";
}

void AdModuleManager::ShowChestPanel(float delayTime) {
  if (!gateAllows()) return;
  startRoutine(showAfter(delayTime));
}

}  // namespace nw::game::QAVR::AdModule
