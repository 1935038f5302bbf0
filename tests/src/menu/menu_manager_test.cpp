/*
 * Tests the menu manager against an in-memory store: prices, level locks, the opening screen,
 * purchases, the chest reward and the cheat controls. The menu reads the store when it wakes, so
 * tests write their settings first and then call buildMenu(). Table tests call freshScene() for
 * each row, which replaces the scene but keeps the store, so they clear the keys they depend on
 * themselves. Scene loads end in an empty scene and leave the requested index in loaded.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/world.h"
#include "menu_fixture.h"
#include "src/ads/bridge/ad_module_manager.h"
#include "src/ads/bridge/chest_panel.h"
#include "src/menu/cheat_activator.h"

namespace nw::game::test {
namespace {

using QAVR::AdModule::AdModuleManager;
using QAVR::AdModule::ChestPanel;

TEST_F(MenuTest, WakingShowsPricesGoldAndLogsTheUnlock) {
  Settings::setInt("Gold", 1234);
  LogCapture log;
  buildMenu();
  EXPECT_EQ(gold->text, "1234");
  EXPECT_EQ(costs[0]->text, "500");
  EXPECT_EQ(costs[1]->text, "750");
  EXPECT_EQ(costs[2]->text, "600");
  EXPECT_EQ(costs[3]->text, "1000");
  EXPECT_TRUE(log.contains("强行解锁所有关卡!"));
}

TEST_F(MenuTest, TheFirstThreeLevelsAreOpenWhateverTheProgress) {
  struct Case {
    int buttons;
    int storedMaxLevel;  // 0: no "MaxLevel" stored
  };
  // No stored progress, little progress and progress past the third level must all give the same
  // result. The rows with four buttons also show that the fourth stays locked.
  for (const Case c : {Case{3, 0}, Case{4, 0}, Case{4, 1}, Case{3, 4}}) {
    SCOPED_TRACE(testing::Message() << c.buttons << " buttons, MaxLevel " << c.storedMaxLevel);
    freshScene();
    Settings::deleteAll();
    if (c.storedMaxLevel) Settings::setInt("MaxLevel", c.storedMaxLevel);
    buildMenu(c.buttons);
    for (int i = 0; i < c.buttons; ++i) {
      EXPECT_EQ(levelButtons[i]->interactable, i < 3) << "button " << i;
      EXPECT_EQ(locks[i]->activeSelf(), i >= 3) << "lock " << i;
    }
  }
}

TEST_F(MenuTest, TheStoredScreenOpensOnceAndAnUnknownOneOpensTheFirst) {
  struct Case {
    int stored;  // -1: nothing stored
    int shown;
  };
  // With three screens the valid indexes are 0 to 2, so 3 and -5 both fall back to screen 0.
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{-5, 0}}) {
    SCOPED_TRACE(testing::Message() << "MenuWindowN " << c.stored);
    freshScene();
    Settings::deleteKey("MenuWindowN");
    if (c.stored != -1) Settings::setInt("MenuWindowN", c.stored);
    buildMenu();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(screens[i]->activeSelf(), i == c.shown) << "screen " << i;
    // Reading with a default of -1 tells a key that was written as 0 from one that is missing, so
    // the menu must have stored the 0 itself.
    EXPECT_EQ(Settings::getInt("MenuWindowN", -1), 0) << "the next start opens the title";
  }
}

TEST_F(MenuTest, BuyControlsFollowTheBalanceAndOwnership) {
  struct Case {
    const char* name;
    int gold;
    int speedUpKey;  // -1: not stored
    bool buyFirst;   // buy the speed-up before looking
    int goldAfter;
    bool speedBuyShown, speedBuyInteractable, speedOwnedShown;
    bool silentInteractable;
  };
  // Whether a buy control is shown depends on ownership, while whether it is interactable depends
  // on the balance alone. That is why the last row expects a hidden yet interactable button: 800
  // covers the price of 500. In the fourth row 1100 - 500 leaves 600, exactly the price of
  // silence.
  const Case cases[] = {
      {"499 gold", 499, -1, false, 499, true, false, false, false},
      {"500 gold", 500, -1, false, 500, true, true, false, false},
      {"500 gold, bought", 500, -1, true, 0, false, false, true, false},
      {"1100 gold, bought: silence still affordable", 1100, -1, true, 600, false, true, true, true},
      {"a key holding 2 is not owned", 800, 2, false, 800, true, true, false, true},
      {"a key holding 1 is owned", 800, 1, false, 800, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshScene();
    Settings::deleteAll();
    Settings::setInt("Gold", c.gold);
    // Zero would be stored too; just -1 leaves the key out.
    if (c.speedUpKey >= 0) Settings::setInt("speedUp", c.speedUpKey);
    buildMenu();
    if (c.buyFirst) menu->BuySpeedUp();
    EXPECT_EQ(menu->money(), c.goldAfter);
    // The balance lives in three places, the manager, the store and the label, and a purchase has
    // to update them together.
    EXPECT_EQ(Settings::getInt("Gold"), c.goldAfter);
    EXPECT_EQ(gold->text, std::to_string(c.goldAfter));
    EXPECT_EQ(buy[0]->activeSelf(), c.speedBuyShown);
    EXPECT_EQ(buyButtons[0]->interactable, c.speedBuyInteractable);
    EXPECT_EQ(owned[0]->activeSelf(), c.speedOwnedShown);
    EXPECT_EQ(buyButtons[2]->interactable, c.silentInteractable);
    if (c.buyFirst) {
      EXPECT_EQ(Settings::getInt("speedUp"), 1);
    }
  }
}

TEST_F(MenuTest, EachPurchaseStoresItsKeyCountsTheEventAndPaysItsPrice) {
  Settings::setInt("Gold", 5000);
  buildMenu();
  menu->BuySpeedUp();
  menu->BuyInvisible();
  menu->BuySilent();
  menu->BuyInvincible();
  // The four prices add up to 2850, which leaves 2150.
  EXPECT_EQ(menu->money(), 5000 - 500 - 750 - 600 - 1000);
  for (const char* key : {"speedUp", "invisible", "silent", "invincible"})
    EXPECT_EQ(Settings::getInt(key), 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(buy[i]->activeSelf());
    EXPECT_TRUE(owned[i]->activeSelf());
  }
  // One shared counter goes up with each purchase, whichever item is bought.
  EXPECT_EQ(Settings::getInt("Adsbuyitem"), 4);
}

TEST_F(MenuTest, GoldSumsSaturateInsteadOfWrapping) {
  // Close enough to the upper limit that the cheat's amount would overflow, which for a signed int
  // is undefined behaviour.
  Settings::setInt("Gold", INT_MAX - 100);
  buildMenu();
  menu->CheatMoney();
  EXPECT_EQ(menu->money(), INT_MAX);
  menu->RewardMoney();
  EXPECT_EQ(Settings::getInt("Gold"), INT_MAX);
  // The lower end is held as well: taking 1000 from INT_MIN + 10 stops at INT_MIN.
  menu->setMoney(INT_MIN + 10);
  menu->BuyInvincible();
  EXPECT_EQ(menu->money(), INT_MIN);
  EXPECT_EQ(saturatingAdd(7, -3), 4);
}

TEST_F(MenuTest, SelectingALevelStoresItAndOffersTheChestWithItsReward) {
  buildMenu();
  SceneObject* panelObject = make("ChestPanel_H");
  panelObject->setActive(false);
  auto* panel = panelObject->addComponent<ChestPanel>();
  auto* chest = make("AdModule")->addComponent<AdModuleManager>();
  chest->chestPanel_H = panel;
  // A second wake() for the chest objects, which were added after buildMenu() had woken the menu.
  wake();
  Settings::setInt("Gold", 100);
  // The menu took its balance from the store on waking, so the stored value and the manager's own
  // have to be set together here.
  menu->setMoney(100);
  menu->SelectLevel(2);
  EXPECT_EQ(Settings::getInt("Level"), 2);
  EXPECT_EQ(panel->rewardString, "恭喜你获得500金钱");
  step(10);  // 0.17 s
  EXPECT_FALSE(panelObject->activeSelf());
  // Twenty steps come to about 0.33 s, just past the 0.3 s delay, while the ten before it fell
  // short.
  step(10);
  EXPECT_TRUE(panelObject->activeSelf()) << "the chest shows 0.3 s after the choice";
  // Calling an empty std::function would throw, so the test stops here if no reward was attached.
  ASSERT_TRUE(panel->videoRewardAction);
  // Runs the reward as a finished video would: 100 + 500 = 600, in the manager and in the store.
  panel->videoRewardAction();
  EXPECT_EQ(menu->money(), 600);
  EXPECT_EQ(Settings::getInt("Gold"), 600);
}

TEST_F(MenuTest, StartGameLoadsTheBuildingWithTheStoredLevel) {
  buildMenu();
  menu->StartGame();
  step();
  EXPECT_EQ(loaded, 1);
}

TEST_F(MenuTest, CheatResetErasesTheStoreAndReloadsTheMenu) {
  Settings::setInt("Gold", 900);
  Settings::setInt("speedUp", 1);
  buildMenu();
  menu->CheatReset();
  // Checked before step(), so the erasing has to happen within the call itself and not with the
  // reload.
  EXPECT_FALSE(Settings::hasKey("Gold"));
  EXPECT_FALSE(Settings::hasKey("speedUp"));
  step();
  EXPECT_EQ(loaded, 0);
  // Checked again after the load, because the old menu must not write its 900 gold back as it goes
  // away.
  EXPECT_FALSE(Settings::hasKey("Gold")) << "the reloaded menu starts afresh";
}

TEST_F(MenuTest, CheatControlsAreHiddenWhenTheMenuWakes) {
  SceneObject* reset = make("CheatReset");
  SceneObject* money = make("CheatMoney");
  auto* activator = make("Cheats")->addComponent<CheatActivator>();
  // The empty reference sits between two real ones, so the loop has to skip it and still reach the
  // last control.
  activator->cheats = {reset, Ref<SceneObject>{}, money};
  wake();
  EXPECT_FALSE(reset->activeSelf());
  EXPECT_FALSE(money->activeSelf());
}

}  // namespace
}  // namespace nw::game::test
