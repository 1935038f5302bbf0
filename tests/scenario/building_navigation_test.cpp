#include "scenario/building_scenario.h"

#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_limits.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_scene_inputs.h"

namespace nw::scenario {
namespace {

TEST_F(BuildingScenario, TheBuildingsNavigationLiesFarInsideTheLimitsAndItsCacheLoadsBack) {
  loadBuilding(1);
  ASSERT_TRUE(NavMesh::get().hasMesh());
  const NavSceneInputs inputs = gatherNavSceneInputs(World::get().allRoots());
  ASSERT_EQ(inputs.problem, "");
  NavGrid grid;
  std::string problem;
  ASSERT_TRUE(navGridFor(inputs.geometry, inputs.settings, grid, problem)) << problem;
  EXPECT_LE(std::max(grid.tilesX, grid.tilesZ) * 2, kMaxNavTilesAcross);
  EXPECT_LE((grid.top.y - grid.origin.y) / inputs.settings.cellHeight * 10, kMaxNavCellsUp);
  EXPECT_LE(inputs.settings.agentRadius * 4, kMaxNavRadiusCells * inputs.settings.cellSize);
  EXPECT_LE(inputs.settings.agentHeight * 4, kMaxNavHeightCells * inputs.settings.cellHeight);

  // The cache the building wrote passes the cache check: the next load takes it without a word.
  LogCapture log;
  loadBuilding(1);
  ASSERT_TRUE(NavMesh::get().hasMesh());
  EXPECT_EQ(NavMesh::get().lastBuildSource(), NavBuildSource::Cache);
  for (const LogLine& line : log.lines)
    EXPECT_EQ(line.text.find("Navigation"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace nw::scenario
