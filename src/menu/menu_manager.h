#pragma once
// The menu scene: opens the screen the last scene asked for, shows the gold, unlocks the level buttons,
// lets the player choose a level (offering the reward chest) and start it, and sells the four boosters.

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace nw::game {

class MenuManager : public Behaviour {
 public:
  NW_COMPONENT(MenuManager)
  static MenuManager* Instance();

  /// Booster prices in gold, in booster order (speed-up, invisibility, silence, invincibility).
  static constexpr int boosterCosts[4] = {500, 750, 600, 1000};
  /// Gold a chest or a rewarded video pays.
  static constexpr int kRewardGold = 500;
  static constexpr int kCheatGold = 5000;

  /// The menu screens; exactly one is active.
  std::vector<Ref<SceneObject>> screens;
  /// Every gold display.
  std::vector<Ref<Text>> totalMoneys;
  /// Level buttons, each bound to SelectLevel with its level (1..3); only the first three open.
  std::vector<Ref<Button>> levelButtons;
  /// A lock overlay per level button, same order.
  std::vector<Ref<SceneObject>> levelLocks;
  /// Per booster: the buy control (carrying its button) and the owned mark.
  std::vector<Ref<SceneObject>> itemsBuy;
  std::vector<Ref<SceneObject>> itemsOwned;
  /// Per booster: the price label.
  std::vector<Ref<Text>> itemCosts;

  template <class V>
  void reflect(V& v) {
    v("screens", screens);
    v("totalMoneys", totalMoneys);
    v("levelButtons", levelButtons);
    v("levelLocks", levelLocks);
    v("itemsBuy", itemsBuy);
    v("itemsOwned", itemsOwned);
    v("itemCosts", itemCosts);
  }

  /// Gold; writing stores "Gold", refreshes every gold text and the shop.
  int money() const { return money_; }
  void setMoney(int value);

  void SelectLevel(int index);
  void StartGame();
  void BuySpeedUp() { buy(0); }
  void BuyInvisible() { buy(1); }
  void BuySilent() { buy(2); }
  void BuyInvincible() { buy(3); }
  /// Adds 500 gold.
  void RewardMoney();
  void CheatReset();
  void CheatMoney();

  void awake() override;

 private:
  void buy(int index);
  void RefreshItemStatuses();

  int money_ = 0;
};

/// Gold sums that stop at the int range instead of wrapping.
int saturatingAdd(int gold, int change);

}  // namespace nw::game
