/*
 * Works the shipped menu through its own buttons and checks the outcome in the screens shown, in
 * Settings and in the singletons behind them. The tests go from the wiring, a trip through shop,
 * level and end panel, and the privacy texts to the panels that lie over the title and the
 * feedback address. Settings, sheet service and data directory are prepared before scene 0 loads,
 * so that the menu meets them from its first frame.
 */
#include <string>

#include "engine/platform/text_resources.h"
#include "engine/ui/scroll_view.h"
#include "scenario/building_scenario.h"
#include "src/game/level/game_manager.h"
#include "src/game/player/player_boosters.h"
#include "src/menu/extra_info_module.h"
#include "src/menu/menu_manager.h"

namespace nw::scenario {
namespace {

class MenuScenario : public BuildingScenario {
 protected:
  void loadMenu() {
    std::string error;
    ASSERT_TRUE(world().loadSceneNow(0, &error)) << error;
    step();
  }
  // A failed assertion here leaves only this helper: the failure is recorded with the button's
  // name and the calling test carries on.
  void click(const char* name) { ASSERT_TRUE(UI::clickButtonOn(name)) << name; }
  // An object counts as shown only if its parents are active too. A name that isn't found counts
  // as not shown, so EXPECT_FALSE on a misspelt name would pass.
  bool shown(const char* name) {
    SceneObject* o = find(name);
    return o && o->activeInHierarchy();
  }
  int gold() { return Settings::getInt(game::keys::kGold, -1); }
};

TEST_F(MenuScenario, TheShippedMenuIsWiredToItsManager) {
  loadMenu();
  game::MenuManager* menu = game::MenuManager::Instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->screens.size(), 3u);
  EXPECT_EQ(menu->levelButtons.size(), 3u);
  EXPECT_EQ(menu->levelLocks.size(), 3u);
  ASSERT_EQ(menu->itemsBuy.size(), 4u);
  EXPECT_EQ(menu->itemsOwned.size(), 4u);
  EXPECT_EQ(menu->itemCosts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(menu->itemsBuy[i]) << i;
    EXPECT_NE(menu->itemsBuy[i]->getComponent<Button>(), nullptr)
        << "buy control " << i << " carries a button";
    EXPECT_TRUE(menu->itemsOwned[i]) << i;
  }
  EXPECT_TRUE(shown("TitleScreen"));
  EXPECT_FALSE(shown("LevelSelectScreen"));
  EXPECT_FALSE(shown("CheatResetButton")) << "the cheats are hidden";
  EXPECT_FALSE(shown("CheatMoneyButton"));
  for (const char* level : {"Level1Lock", "Level2Lock", "Level3Lock"}) EXPECT_FALSE(shown(level));
  EXPECT_EQ(menu->itemCosts[3]->text, "1000");
}

TEST_F(MenuScenario, BuyABoosterPlayLevelOneUseItAndComeBackThroughTheEndPanel) {
  struct Case {
    const char* endButton;
    const char* screenAfter;
  };
  // One pass for each way out of the end panel; deleteAll keeps the first pass's gold and booster
  // from reaching the second.
  for (const Case c :
       {Case{"Level1NextButton", "LevelSelectScreen"}, Case{"Level1ShopButton", "ShopScreen"}}) {
    SCOPED_TRACE(c.endButton);
    Settings::deleteAll();
    // 600 buys the speed-up for 500 and leaves 100, too little for the silent booster tried next.
    // The same 100 must then turn up as the level's purse.
    Settings::setInt(game::keys::kGold, 600);
    loadMenu();

    click("ShopButton");
    EXPECT_TRUE(shown("ShopScreen"));
    click("BuySpeedUpButton");
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(Settings::getInt("speedUp"), 1);
    EXPECT_TRUE(shown("SpeedUpOwned"));
    EXPECT_FALSE(UI::clickButtonOn("BuySilentButton")) << "100 gold does not buy silence";

    click("ShopPlayButton");
    click("Level1Button");
    EXPECT_EQ(Settings::getInt(game::keys::kLevel), 1);
    click("PlayButton");
    step(2);
    ASSERT_NE(find("Player"), nullptr) << "the building is loaded";
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameLevel, 1);
    EXPECT_EQ(gm->money(), 100);

    // The intro holds the time scale at 0 until it is closed, so this has to come before the half
    // second of play.
    click("TStartGameClose");
    play(0.5f);
    game::PlayerBoosters* boosters = game::PlayerBoosters::Instance();
    ASSERT_NE(boosters, nullptr);
    EXPECT_TRUE(boosters->speedUp_available);
    click("SpeedUpButton");
    EXPECT_TRUE(boosters->speedUp_on);

    // The level is finished by a direct call instead of being played out; its 700 gold must be
    // stored before an end button is clicked.
    gm->LevelComplete(1);
    EXPECT_EQ(gold(), 800) << "100 left from the shop and 700 for the level";
    click(c.endButton);
    step(2);
    ASSERT_NE(game::MenuManager::Instance(), nullptr) << "back in the menu";
    EXPECT_EQ(Settings::getInt("speedUp"), 0) << "the booster was spent in the level";
    EXPECT_TRUE(shown(c.screenAfter));
    EXPECT_FALSE(shown("TitleScreen"));
    EXPECT_EQ(game::MenuManager::Instance()->money(), 800);
    EXPECT_TRUE(game::MenuManager::Instance()->itemsBuy[0]->activeSelf())
        << "the spent booster can be bought again";
    // After both ways back the key must be stored as 0; the default of -1 makes a missing key
    // fail.
    EXPECT_EQ(Settings::getInt(game::keys::kMenuWindowN, -1), 0);
  }
}

TEST_F(MenuScenario, ThePrivacyTextsOpenInTheScrollingPanelAndComeBackAtTheTop) {
  loadMenu();
  click("InfoButton");
  step();
  EXPECT_TRUE(shown("ExtraInfoPanel"));
  click("btnPersonalInfo");
  step();
  EXPECT_TRUE(shown("ShowInfoPanel"));
  EXPECT_FALSE(shown("ExtraInfoPanel"));
  auto* view = find("InfoView")->getComponent<ScrollView>();
  ASSERT_NE(view, nullptr);
  EXPECT_GT(view->scrollRange(), 0.0f) << "the text is taller than its panel";
  // Moved away from the top on purpose: 1.0 is the top, so without this the later check could pass
  // even if nothing reset the view.
  view->setVerticalNormalizedPosition(0.3f);
  click("CloseShowInfoButton");
  step();
  EXPECT_TRUE(shown("ExtraInfoPanel"));
  click("btnInfoList");
  step();
  EXPECT_EQ(view->verticalNormalizedPosition(), 1.0f);
  // If the text can't be loaded, the comparison is made with the word "missing", so an empty panel
  // doesn't pass for a correct one.
  const std::string expected =
      TextResources::load(game::ExtraInfoModule::textPathFor("btnInfoList")).value_or("missing");
  EXPECT_EQ(find("InfoContent")->getComponent<Text>()->text, expected);

  // The module outlives the menu: loading the menu again keeps the first one serving.
  game::ExtraInfoModule* first = game::ExtraInfoModule::Instance();
  world().loadScene(0);
  step(2);
  EXPECT_EQ(game::ExtraInfoModule::Instance(), first);
  // The text panel was left open before the reload, so it is closed first and the panel it returns
  // to second. The newly loaded menu's InfoButton must then still reach the surviving module.
  click("CloseShowInfoButton");
  click("CloseExtraInfoButton");
  step();
  EXPECT_FALSE(shown("ExtraInfoPanel"));
  click("InfoButton");
  step();
  EXPECT_TRUE(shown("ExtraInfoPanel"));
}

}  // namespace
}  // namespace nw::scenario

namespace nw::scenario {
namespace {

// The rate-us and privacy panels cover the title: while one is open a finger reaches only its own buttons.
TEST_F(MenuScenario, AnOpenPanelTakesTheTapsMeantForTheTitleUnderIt) {
  struct Case {
    const char* opener;
    const char* panel;
    const char* closer;
  };
  for (const Case c : {Case{"RateButton", "RatePanel", "RateCloseButton"},
                       Case{"InfoButton", "ExtraInfoPanel", "CloseExtraInfoButton"}}) {
    SCOPED_TRACE(c.panel);
    loadMenu();
    tapOn(c.opener);
    ASSERT_TRUE(shown(c.panel));
    for (const char* under : {"StartButton", "ShopButton", "InfoButton", "RateButton"}) {
      const ButtonTap tap = UI::tapButtonOn(under);
      EXPECT_EQ(tap.result, TapResult::Covered) << under;
      EXPECT_NE(tap.coveredBy.find(c.panel), std::string::npos)
          << under << " is covered by " << tap.coveredBy;
    }
    // A frame passes so that a tap wrongly let through could take effect before the screens are
    // checked.
    step();
    EXPECT_TRUE(shown("TitleScreen"));
    EXPECT_FALSE(shown("ShopScreen"));
    EXPECT_FALSE(shown("LevelSelectScreen"));
    tapOn(c.closer);
    EXPECT_FALSE(shown(c.panel));
    tapOn("ShopButton");
    EXPECT_TRUE(shown("ShopScreen")) << "with the panel closed the title answers again";
  }
}

}  // namespace
}  // namespace nw::scenario

#include <fstream>

#include "engine/platform/web_request.h"
#include "src/ads/framework/zur_hz_init.h"
#include "tools/sheet_service/sheet_service.h"

namespace nw::scenario {
namespace {

// The temporary stream lives to the end of the statement, long enough for its buffer to be copied.
// A file that can't be opened gives an empty string and no error here.
std::string shippedWorkbook() {
  std::stringstream text;
  text << std::ifstream(NW_SOURCE_DIR "/content/sheets/workbook.json").rdbuf();
  return text.str();
}

// The loading panel is up over the title from the menu's first frame until the ad parameters have loaded
// (the main workbook's answer held back by the service meanwhile), then it goes and the title answers; a
// menu loaded again later, the parameters loaded already, hides it on its first frame.
TEST_F(MenuScenario, TheLoadingPanelCoversTheTitleUntilTheAdParametersHaveLoaded) {
  const char* password = "Ab3dE6gH";
  tools::SheetService service(shippedWorkbook(), password);
  service.setFault(tools::SheetFault::HeldBack);
  std::string error;
  ASSERT_TRUE(service.start(0, error)) << error;
  // The game is pointed at the service once it runs and before the menu loads, since the menu's
  // first frames send the request.
  useSheetService(service.endpoint(), password);

  loadMenu();
  for (int i = 0; i < 30; ++i) {
    WebRequests::pollAll(1);
    step();
  }
  ASSERT_EQ(service.requestCount(), 1u) << "the main workbook is asked for";
  EXPECT_FALSE(game::ZURHZinit::isLoaded());
  EXPECT_TRUE(shown("Loading"));
  const ButtonTap tap = UI::tapButtonOn("StartButton");
  EXPECT_EQ(tap.result, TapResult::Covered);
  EXPECT_NE(tap.coveredBy.find("Loading"), std::string::npos) << tap.coveredBy;

  service.stop();  // lets the held answer go
  // At most 600 rounds, so a load that never finishes fails the assertion below instead of hanging
  // the test. The frame after each poll lets the panel hide before the loop ends.
  for (int i = 0; i < 600 && !game::ZURHZinit::isLoaded(); ++i) {
    WebRequests::pollAll(2);
    step();
  }
  ASSERT_TRUE(game::ZURHZinit::isLoaded());
  EXPECT_TRUE(game::ZURHZinit::isSuccess()) << "the held answer came whole";
  EXPECT_FALSE(shown("Loading"));
  tapOn("StartButton");
  EXPECT_TRUE(shown("LevelSelectScreen")) << "the title answers once the panel is gone";

  loadMenu();
  EXPECT_FALSE(shown("Loading")) << "the parameters loaded before this menu woke";
  EXPECT_TRUE(shown("TitleScreen"));
}

// With no sheet service configured the fetches fail at once: the panel is gone by the first frame.
TEST_F(MenuScenario, WithNoSheetServiceTheLoadingPanelIsGoneByTheFirstFrame) {
  // Loaded without loadMenu, whose extra frame would hide the panel before it could be seen.
  std::string error;
  ASSERT_TRUE(world().loadSceneNow(0, &error)) << error;
  EXPECT_TRUE(shown("Loading")) << "up from the moment the menu wakes";
  step();
  // Loaded means that the fetches are over, not that they worked: a failed fetch must free the
  // title just as a good one does.
  EXPECT_TRUE(game::ZURHZinit::isLoaded());
  EXPECT_FALSE(game::ZURHZinit::isSuccess());
  EXPECT_FALSE(shown("Loading"));
  tapOn("ShopButton");
  EXPECT_TRUE(shown("ShopScreen"));
}

}  // namespace
}  // namespace nw::scenario

#include "engine/platform/application.h"
#include "src/menu/menu_links.h"
#include "src/menu/rate_as.h"

namespace nw::scenario {
namespace {

// The studio the game was published under comes from the data directory's application.json: the rate-us
// panel of the shipped menu writes to that studio's address, not to the default one.
TEST_F(MenuScenario, TheRatePanelWritesToTheStudioTheDataDirectoryNames) {
  const game::MenuLinks& links = game::MenuLinks::current();
  // Without two different addresses the last check would pass even if the company name were
  // ignored.
  ASSERT_NE(links.feedbackEmailFor("nw07"), links.feedbackEmailFor(Application::kDefaultCompanyName));
  store.write("application.json", R"({"companyName": "nw07"})");
  DataPaths::setCurrent(store.path());
  loadMenu();
  tapOn("RateButton");
  SceneObject* panel = find("RatePanel");
  ASSERT_NE(panel, nullptr) << "the rate-us panel opens";
  const game::RateAs* rate = panel->getComponent<game::RateAs>();
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->feedbackEmail(), links.feedbackEmailFor("nw07"));
}

}  // namespace
}  // namespace nw::scenario
