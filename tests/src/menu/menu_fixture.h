#pragma once
// A menu scene made in code: three screens, a gold display, level buttons with their locks and the shop's
// four boosters, around one MenuManager.

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/menu/menu_manager.h"
#include "support/world_fixture.h"

namespace nw::game::test {

class MenuTest : public nw::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    ZURHZinit::resetTable();
    Time::setTimeScale(1);
    recordSceneLoads();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Settings::close();
  }

  /// The menu with `levelCount` level buttons; woken at once unless `awaken` is false.
  void buildMenu(int levelCount = 3, bool awaken = true) {
    menu = make("Menu")->addComponent<MenuManager>();
    for (int i = 0; i < 3; ++i) {
      SceneObject* s = make("Screen" + std::to_string(i));
      screens.push_back(s);
      menu->screens.push_back(s);
    }
    gold = make("Gold")->addComponent<Text>();
    menu->totalMoneys = {gold};
    for (int i = 0; i < levelCount; ++i) {
      Button* b = make("Level" + std::to_string(i + 1))->addComponent<Button>();
      SceneObject* lock = make("Lock" + std::to_string(i + 1));
      levelButtons.push_back(b);
      locks.push_back(lock);
      menu->levelButtons.push_back(b);
      menu->levelLocks.push_back(lock);
    }
    for (int i = 0; i < 4; ++i) {
      SceneObject* buyControl = make("Buy" + std::to_string(i));
      buyButtons.push_back(buyControl->addComponent<Button>());
      buy.push_back(buyControl);
      owned.push_back(make("Owned" + std::to_string(i)));
      costs.push_back(make("Cost" + std::to_string(i))->addComponent<Text>());
      menu->itemsBuy.push_back(buyControl);
      menu->itemsOwned.push_back(owned.back());
      menu->itemCosts.push_back(costs.back());
    }
    if (awaken) wake();
  }

  /// A new empty scene for the next case of a table (the store is kept).
  void freshScene() {
    World::reset();
    world().beginScene("Menu");
    recordSceneLoads();
    screens.clear();
    levelButtons.clear();
    locks.clear();
    buy.clear();
    buyButtons.clear();
    owned.clear();
    costs.clear();
  }
  /// Scene loads end in an empty scene; `loaded` names the last index asked for.
  void recordSceneLoads() {
    world().setSceneBuilder([this](int index, Scene&, std::string&) {
      loaded = index;
      return true;
    });
  }

  int loaded = -1;
  MenuManager* menu = nullptr;
  Text* gold = nullptr;
  std::vector<SceneObject*> screens;
  std::vector<Button*> levelButtons;
  std::vector<SceneObject*> locks;
  std::vector<SceneObject*> buy;
  std::vector<Button*> buyButtons;
  std::vector<SceneObject*> owned;
  std::vector<Text*> costs;
};

}  // namespace nw::game::test
