// What the shipped building asks of the phone's advert code: a native advert when the player pauses, an
// interstitial at the final game over and at the level's end, through the one ad bridge the level brings.

#include "engine/nav/nav_agent.h"
#include "scenario/building_scenario.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/common/scene_tags.h"
#include "src/game/player/player_movement.h"

namespace nw::scenario {
namespace {

class AdvertsScenario : public BuildingScenario {
 protected:
  /// The level-1 building with its intro closed and nothing asked of the activity yet.
  void startLevel() {
    loadBuilding(1);
    ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
    play(0.5f);
    activity->clearRecords();
  }
  size_t asked(const char* method) const { return activity->callsTo(method).size(); }
};

TEST_F(AdvertsScenario, PauseAsksForANativeAdvertEachTime) {
  startLevel();
  for (size_t n = 1; n <= 2; ++n) {
    ASSERT_TRUE(UI::clickButtonOn("PauseButton"));
    EXPECT_EQ(asked("ADShowNative"), n);
    play(0.5f);
    ASSERT_TRUE(UI::clickButtonOn("ResumeButton"));
    play(0.5f);
  }
  EXPECT_EQ(asked("ADShowNative"), 2u) << "resuming asks for nothing";
  EXPECT_EQ(asked("ADShowChaPing"), 0u);
}

TEST_F(AdvertsScenario, TheFinalGameOverAsksForAnInterstitialOnce) {
  startLevel();
  game::PlayerMovement::Instance()->Die();
  play(2.5f);
  EXPECT_EQ(asked("ADShowChaPing"), 0u) << "not while the player is dying";
  play(1.0f);
  EXPECT_NE(find("Level/HUD/TrueGameOver"), nullptr) << "the game-over panel is up";
  play(2.0f);
  EXPECT_EQ(asked("ADShowChaPing"), 1u);
  EXPECT_EQ(asked("ADShowNative"), 0u);
}

TEST_F(AdvertsScenario, TheLevelsEndAsksForAnInterstitial) {
  startLevel();
  SceneObject* exit = world().findWithTag(game::tags::kLevel1Complete);
  ASSERT_NE(exit, nullptr);
  ASSERT_TRUE(find("Player")->getComponent<NavAgent>()->warp(exit->transform().position()));
  play(0.5f);
  EXPECT_NE(find("Level/HUD/Level1End"), nullptr) << "the end panel is up";
  EXPECT_EQ(asked("ADShowChaPing"), 1u);
}

TEST_F(AdvertsScenario, OneBridgeOutlivesTheLevelAndARestartBringsNoSecond) {
  startLevel();
  ASSERT_TRUE(UI::clickButtonOn("PauseButton"));
  ASSERT_TRUE(UI::clickButtonOn("PauseRestartButton"));
  play(0.5f);
  ASSERT_NE(game::PlayerMovement::Instance(), nullptr) << "the building is loaded again";
  EXPECT_EQ(world().findObjectsOfType<game::AdEmpty>().size(), 1u);
  ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
  activity->clearRecords();
  ASSERT_TRUE(UI::clickButtonOn("PauseButton"));
  EXPECT_EQ(asked("ADShowNative"), 1u) << "the bridge that stayed still forwards";
}

}  // namespace
}  // namespace nw::scenario
