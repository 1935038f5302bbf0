// Where a finger reaches on the shipped HUD. Every shown button can be tapped at its centre; a panel that
// covers the screen (a prompt, the pause panel, the map, the end panels) leaves only its own buttons within
// reach, so under the level intro nothing of the play HUD answers a finger, or a keyboard shortcut (which
// taps like one), and the game stays frozen until the intro is closed.

#include <variant>
#include <vector>

#include "app/runner/game_keys.h"
#include "engine/input/screen.h"
#include "engine/ui/pointer_router.h"
#include "scenario/building_scenario.h"
#include "src/game/player/player_boosters.h"

namespace nw::scenario {
namespace {

using Act = std::variant<const char*, KeyCode>;  // a finger tap on the named object, or a key going down

struct Case {
  const char* name;
  std::vector<Act> acts;
  bool introOpen, paused, mapOpen;
  /// Seconds played afterwards while the intro stays open: past the first minute's income for the
  /// sequences that once set the clock running under the intro.
  float thenPlay = 1;
};

const Case kCases[] = {
    {"Pause under the intro", {"PauseButton"}, true, false, false},
    {"Pause, then where Resume would be", {"PauseButton", "ResumeButton"}, true, false, false, 65},
    {"Pause, then the intro's OK", {"PauseButton", "TStartGameClose"}, false, false, false},
    {"the map under the intro", {"MapButton"}, true, false, false},
    {"a booster under the intro", {"SpeedUpButton"}, true, false, false},
    {"Esc under the intro", {KeyCode::Escape}, true, false, false},
    {"Esc twice under the intro", {KeyCode::Escape, KeyCode::Escape}, true, false, false, 65},
    {"M under the intro", {KeyCode::M}, true, false, false},
    // Once the intro is closed the same taps and keys work.
    {"the intro's OK, then Pause", {"TStartGameClose", "PauseButton"}, false, true, false},
    {"the intro's OK, then Esc", {"TStartGameClose", KeyCode::Escape}, false, true, false},
    {"the intro's OK, then Esc twice",
     {"TStartGameClose", KeyCode::Escape, KeyCode::Escape},
     false,
     false,
     false},
    {"the intro's OK, then M", {"TStartGameClose", KeyCode::M}, false, false, true},
};

TEST_F(BuildingScenario, UnderAnOpenPromptOnlyThePromptsOwnButtonAnswers) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Settings::deleteAll();
    Settings::setInt(game::keys::kSpeedUp, 1);
    loadBuilding(1);
    ASSERT_TRUE(findAny("TStartGame")->activeSelf());
    for (const Act& act : c.acts) {
      if (const auto* name = std::get_if<const char*>(&act)) {
        tapOn(*name);
      } else {
        runner::handleGameKey(std::get<KeyCode>(act), nullptr);
        step();
      }
    }
    EXPECT_EQ(findAny("TStartGame")->activeSelf(), c.introOpen);
    EXPECT_EQ(findAny("Pause")->activeSelf(), c.paused);
    EXPECT_EQ(findAny("MapView")->activeSelf(), c.mapOpen);
    const bool frozen = c.introOpen || c.paused;
    EXPECT_EQ(Time::timeScale(), frozen ? 0.0f : 1.0f);
    auto* boosters = game::PlayerBoosters::Instance();
    ASSERT_NE(boosters, nullptr);
    EXPECT_FALSE(boosters->speedUp_on);
    if (c.introOpen) {
      // The mission clock stands still for as long as the intro stays open: no income, no intro seen.
      play(c.thenPlay);
      EXPECT_EQ(Settings::getInt(game::keys::kGold, 0), 0);
      EXPECT_FALSE(Settings::hasKey(game::keys::kTStartGame));
      EXPECT_TRUE(findAny("TStartGame")->activeSelf());
    }
  }
}

bool withinReach(Button& b) {
  const Vec2 centre = b.getComponent<RectTransform>()->screenRect().center();
  const bool onScreen = centre.x >= 0 && centre.y >= 0 && centre.x <= static_cast<float>(Screen::width()) &&
                        centre.y <= static_cast<float>(Screen::height());
  return onScreen && PointerRouter::hitTest(centre).target == &b;
}

bool isUnder(const SceneObject& o, const SceneObject& panel) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &panel) return true;
  return false;
}

TEST_F(BuildingScenario, EveryShownButtonIsWithinReachUnlessAPanelCoversIt) {
  for (const char* booster : game::keys::kBoosters) Settings::setInt(booster, 1);
  loadBuilding(1);
  tapOn("TStartGameClose");
  ASSERT_EQ(Time::timeScale(), 1.0f);

  // The play HUD, with all four boosters and, one at a time, each context button.
  std::vector<Button*> hud = world().findObjectsOfType<Button>();
  EXPECT_EQ(hud.size(), 6u) << "pause, map and the four boosters";
  for (Button* b : hud) EXPECT_TRUE(withinReach(*b)) << b->gameObject().path();
  for (const char* name : {"DoorBtn", "HideBtn", "RevealBtn", "PickBtn"}) {
    SceneObject* context = findAny(name);
    context->setActive(true);
    EXPECT_TRUE(withinReach(*context->getComponent<Button>())) << name;
    for (Button* b : hud) EXPECT_TRUE(withinReach(*b)) << b->gameObject().path() << " beside " << name;
    context->setActive(false);
  }

  // Each covering panel over the whole play HUD: only its own buttons can be reached.
  for (const char* name :
       {"MapView", "Pause", "InitGameOver", "TrueGameOver", "Level1End", "Level2End", "Level3End", "Loading",
        "TStartGame", "TLevel2", "TLevel3", "TMonsterInfo", "TDoorLocked", "TFoundKey", "TFoundHideout"}) {
    SCOPED_TRACE(name);
    SceneObject* panel = findAny(name);
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    int own = 0;
    for (Button* b : world().findObjectsOfType<Button>()) {
      const bool mine = isUnder(b->gameObject(), *panel);
      own += mine ? 1 : 0;
      EXPECT_EQ(withinReach(*b), mine) << b->gameObject().path();
    }
    const bool hasButtons = std::string_view(name) != "InitGameOver" && std::string_view(name) != "Loading";
    EXPECT_EQ(own > 0, hasButtons);
    panel->setActive(false);
  }
}

TEST_F(BuildingScenario, ATapOnAButtonUnderThePromptIsCoveredByIt) {
  loadBuilding(1);
  const ButtonTap tap = UI::tapButtonOn("PauseButton");
  EXPECT_EQ(tap.result, TapResult::Covered);
  EXPECT_TRUE(tap.coveredBy.ends_with("/TStartGame")) << tap.coveredBy;
  EXPECT_EQ(UI::tapButtonOn("TStartGameClose").result, TapResult::Clicked);
  EXPECT_EQ(UI::tapButtonOn("PauseButton").result, TapResult::Clicked);
  EXPECT_EQ(UI::tapButtonOn("MapButton").result, TapResult::Missing) << "the pause hides the play HUD";
}

}  // namespace
}  // namespace nw::scenario
