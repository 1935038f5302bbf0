/*
 * Checks that level 1 loads with game time stopped and that one button click restarts it.
 */
#include "scenario/building_scenario.h"

namespace nw::scenario {
namespace {

TEST_F(BuildingScenario, TheBuildingOpensAtLevelOneWithItsIntro) {
  loadBuilding(1);
  ASSERT_NE(find("Player"), nullptr);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the level-1 intro holds the game";
  ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
  // Read with no step() after the click, so the scale must already be back.
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace nw::scenario
