#pragma once
// A small building scene made in code: the level flow, the HUD panels, the prompts, the ad scheduler and the
// ad bridge, which forwards its advert requests to a recording stand-in for the phone's activity.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/platform/desktop_activity.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/ads/framework/zur_hz_show.h"
#include "src/common/instance.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/tutorial_manager.h"
#include "src/game/level/ui_manager.h"
#include "support/world_fixture.h"

namespace nw::game::test {

class LevelTest : public nw::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    ZURHZinit::resetTable();
    AdEmpty::platform = platformName::VIVO;
    Time::setTimeScale(1);
    activity = std::make_shared<DesktopActivity>();
    PlatformServices::setActivity(activity);
  }
  void TearDown() override {
    WorldTest::TearDown();
    Time::setTimeScale(1);
    Settings::close();
    PlatformServices::reset();
  }

  /// A panel object, inactive unless `active`.
  SceneObject* panel(const std::string& name, bool active = false) {
    SceneObject* o = make(name);
    o->setActive(active);
    return o;
  }

  /// The building's managers and HUD; `level` is stored first, as the menu would.
  void buildLevel(int level, bool withTutorial = true) {
    Settings::setInt("Level", level);
    SceneObject* game = make("GameManager");
    gm = game->addComponent<GameManager>();
    gold = make("Gold")->addComponent<Text>();
    income = make("Income")->addComponent<Text>();
    clock = make("Timer")->addComponent<Text>();
    gm->totalMoneys = {gold};
    gm->incomeMoneys = {income};
    gm->timers = {clock};
    gm->timedMessage = panel("IncomeMessage");

    ui = make("UI")->addComponent<UIManager>();
    ui->mobileControl = panel("MobileControl", true);
    ui->inGameUI = panel("InGameUI", true);
    ui->doorBtn = panel("DoorBtn");
    ui->hideBtn = panel("HideBtn");
    ui->revealBtn = panel("RevealBtn");
    ui->pickBtn = panel("PickBtn");
    ui->mapView = panel("MapView");
    SceneObject* dying = panel("InitGameOver");
    ui->initGameOver = dying;
    ui->causeOfDeath = make("Cause", dying)->addComponent<Text>();
    ui->trueGameOver = panel("TrueGameOver");
    ui->levelsEnd = {panel("End1"), panel("End2"), panel("End3")};
    ui->pause = panel("Pause");
    ui->loading = panel("Loading");

    if (withTutorial) {
      tutorial = make("Tutorial")->addComponent<TutorialManager>();
      tutorial->TStartGame = panel("TStartGame");
      tutorial->TLevel2 = panel("TLevel2");
      tutorial->TLevel3 = panel("TLevel3");
      tutorial->TMonsterInfo = panel("TMonsterInfo");
      tutorial->TDoorLocked = panel("TDoorLocked");
      tutorial->TFoundKey = panel("TFoundKey");
      tutorial->TFoundHideout = panel("TFoundHideout");
    }
    scheduler = make("ZURHZshow")->addComponent<ZURHZshow>();
    // Its first frame turns the console off, as on the phone.
    make("AdEmpty")->addComponent<AdEmpty>();
  }

  /// The advert requests that reached the activity so far, by method name, in order.
  std::vector<std::string> advertRequests() const {
    std::vector<std::string> out;
    for (const ActivityRecord& r : activity->records())
      if (r.kind == ActivityRecord::Kind::Method) out.push_back(r.name);
    return out;
  }

  bool shown(const char* name) {
    SceneObject* o = world().find(name);
    if (!o) {
      for (SceneObject* root : world().allRoots())
        if (root->name() == name) o = root;
    }
    return o && o->activeSelf();
  }

  std::shared_ptr<DesktopActivity> activity;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  TutorialManager* tutorial = nullptr;
  ZURHZshow* scheduler = nullptr;
  Text* gold = nullptr;
  Text* income = nullptr;
  Text* clock = nullptr;
};

}  // namespace nw::game::test
