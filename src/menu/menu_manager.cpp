/*
 * Runs the menu from stored settings: awake() binds message names to methods, opens the level
 * buttons, fills in prices and gold and picks a screen. Changes of gold go through setMoney(),
 * which updates the field, the stored value, the displays and then the shop. Purchases and rewards
 * compute the new balance with saturatingAdd() first. The chest offered by SelectLevel() comes
 * back to RewardMoney() through a callback.
 */
#include "src/menu/menu_manager.h"

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/ads/bridge/ad_module_manager.h"
#include "src/ads/framework/zur_flurry.h"
#include "src/ads/framework/zur_hz_show.h"
#include "src/common/instance.h"
#include "src/common/scene_indices.h"
#include "src/common/settings_keys.h"

namespace nw::game {
namespace {

constexpr int kOpenLevels = 3;
constexpr float kChestDelay = 0.3f;

void showNativeAdvert() {
  if (AdEmpty* bridge = AdEmpty::Instance()) bridge->ADShowNative(true);
}

void setActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* obj = o.get()) obj->setActive(active);
}

}  // namespace

// Adds in a wider type, where the sum of two ints fits, and then clamps: 2147483647 + 500 stays
// 2147483647. The lower bound is the int minimum, not zero, so 400 - 500 gives -100.
int saturatingAdd(int gold, int change) {
  const long long sum = static_cast<long long>(gold) + change;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

MenuManager* MenuManager::Instance() { return Singleton<MenuManager>::get(); }

void MenuManager::setMoney(int value) {
  money_ = value;
  Settings::setInt(keys::kGold, value);
  const std::string shown = std::to_string(value);
  for (const auto& t : totalMoneys)
    if (Text* text = t.get()) text->text = shown;
  // Comes after money_ is set, because the refresh compares prices with that field.
  RefreshItemStatuses();
}

void MenuManager::awake() {
  registerMessage("SelectLevel", [this](const std::string& a) { SelectLevel(std::atoi(a.c_str())); });
  registerMessage("StartGame", [this](const std::string&) { StartGame(); });
  registerMessage("BuySpeedUp", [this](const std::string&) { BuySpeedUp(); });
  registerMessage("BuyInvisible", [this](const std::string&) { BuyInvisible(); });
  registerMessage("BuySilent", [this](const std::string&) { BuySilent(); });
  registerMessage("BuyInvincible", [this](const std::string&) { BuyInvincible(); });
  registerMessage("RewardMoney", [this](const std::string&) { RewardMoney(); });
  registerMessage("CheatReset", [this](const std::string&) { CheatReset(); });
  registerMessage("CheatMoney", [this](const std::string&) { CheatMoney(); });

  Log::error("强行解锁所有关卡!");
  (void)Settings::getInt(keys::kMaxLevel, 1);  // read, as ever, but every level is open
  // Indices 0 to 2 become pressable and lose their lock; index 3 and up stay shut. The lock list
  // may be shorter than the button list, and buttons beyond it simply have no overlay.
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    if (Button* b = levelButtons[i].get()) b->interactable = i < kOpenLevels;
    if (i < levelLocks.size()) setActive(levelLocks[i], i >= kOpenLevels);
  }
  for (size_t i = 0; i < std::size(boosterCosts) && i < itemCosts.size(); ++i)
    if (Text* t = itemCosts[i].get()) t->text = std::to_string(boosterCosts[i]);
  setMoney(Settings::getInt(keys::kGold, 0));

  // A stored screen that names none of the screens opens the first, so the player is never left with none.
  int window = Settings::getInt(keys::kMenuWindowN, 0);
  if (window < 0 || static_cast<size_t>(window) >= screens.size()) window = 0;
  for (size_t i = 0; i < screens.size(); ++i) setActive(screens[i], static_cast<int>(i) == window);
  // The request is used up here, so the next menu load opens the first screen unless something
  // stores another number.
  Settings::setInt(keys::kMenuWindowN, 0);
}

void MenuManager::RefreshItemStatuses() {
  for (size_t i = 0; i < std::size(boosterCosts); ++i) {
    // Only a stored 1 means owned; a missing key counts as not owned.
    const bool owned = Settings::getInt(keys::kBoosters[i], 0) == 1;
    if (i < itemsBuy.size()) {
      if (SceneObject* buyControl = itemsBuy[i].get()) {
        // Too little gold merely greys the button out, while ownership hides the whole control.
        if (Button* b = buyControl->getComponent<Button>()) b->interactable = money_ >= boosterCosts[i];
        buyControl->setActive(!owned);
      }
    }
    if (i < itemsOwned.size()) setActive(itemsOwned[i], owned);
  }
}

void MenuManager::SelectLevel(int index) {
  Settings::setInt(keys::kLevel, index);
  showNativeAdvert();
  using QAVR::AdModule::AdModuleManager;
  // The callback captures nothing and looks the menu up when it runs, so a menu destroyed in the
  // meantime is not touched.
  AdModuleManager::Instance()->AddChestPanelReward(
      [] {
        if (MenuManager* menu = MenuManager::Instance()) menu->RewardMoney();
      },
      "恭喜你获得500金钱");
  AdModuleManager::Instance()->ShowChestPanel(kChestDelay);
}

void MenuManager::StartGame() {
  ZURFlurry::Instance()->pSetEventStr("Start Level " + std::to_string(Settings::getInt(keys::kLevel, 1)));
  World::get().loadScene(scenes::kBuilding);
  showNativeAdvert();
}

// Expects an index from 0 to 3. The owned flag is stored before setMoney(), whose refresh reads
// it; the other way round, the bought item would stay on sale until the next refresh. With 1200
// gold, index 1 costs 750 and leaves 450.
void MenuManager::buy(int index) {
  Settings::setInt(keys::kBoosters[index], 1);
  ZURHZshow::Instance()->Show("buyitem");
  ZURFlurry::Instance()->pSetEventKeyVal("Buy booster", keys::kBoosters[index]);
  setMoney(saturatingAdd(money_, -boosterCosts[index]));
}

void MenuManager::RewardMoney() {
  setMoney(saturatingAdd(money_, kRewardGold));
  ZURFlurry::Instance()->pSetEventStr("Gold Earned Shop");
}

void MenuManager::CheatMoney() { setMoney(saturatingAdd(money_, kCheatGold)); }

void MenuManager::CheatReset() {
  // The reload after the wipe makes a new awake() read the empty store, so gold shows 0 and no
  // booster is owned.
  Settings::deleteAll();
  World::get().loadScene(scenes::kMenu);
}

}  // namespace nw::game
