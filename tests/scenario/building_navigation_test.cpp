#include "scenario/building_scenario.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_doorway.h"
#include "fuzz/nav_cache_fuzz.h"

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_limits.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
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

// The building's own cache, mutated as the test level's is (tests/engine/nav): what the check lets through
// loads and serves paths between the player and every doorway, by both walkers' rules.
TEST_F(BuildingScenario, MutantsOfTheBuildingsCacheAreRefusedOrLoadedAndWalked) {
  loadBuilding(1);
  NavMesh& mesh = NavMesh::get();
  ASSERT_TRUE(mesh.hasMesh());
  const NavSceneInputs inputs = gatherNavSceneInputs(World::get().allRoots());
  const uint64_t key = inputs.geometry.hash(inputs.settings);
  NavGrid grid;
  std::string reason;
  ASSERT_TRUE(navGridFor(inputs.geometry, inputs.settings, grid, reason));
  const std::string path = (std::filesystem::path(mesh.cacheDirectory()) / navCacheFileName(key)).string();
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), fuzz::kNavCacheHeaderBytes);
  NavBakedMesh real;
  ASSERT_TRUE(parseNavCachePayload(file.data() + fuzz::kNavCacheHeaderBytes,
                                   file.size() - fuzz::kNavCacheHeaderBytes, key, inputs.settings, grid, real,
                                   reason))
      << reason;

  std::vector<Vec3> points = {find("Player")->transform().position()};
  for (NavDoorway* d : World::get().findObjectsOfType<NavDoorway>())
    points.push_back(d->transform().position());
  LogCapture quiet;
  std::mt19937 rng(1223);
  int refused = 0, loaded = 0;
  NavPath route;
  for (int i = 0; i < 300; ++i) {
    const std::vector<uint8_t> payload = fuzz::mutateNavCache(real, rng);
    NavBakedMesh baked;
    if (!parseNavCachePayload(payload.data(), payload.size(), key, inputs.settings, grid, baked, reason)) {
      ++refused;
      continue;
    }
    ASSERT_TRUE(writeNavCache(path, baked));
    mesh.clear();
    mesh.markSurfacesChanged();
    if (!mesh.hasMesh() || mesh.lastBuildSource() != NavBuildSource::Cache) continue;
    ++loaded;
    for (const Vec3& to : points) {
      mesh.findPath(points.front(), to, route, NavDoorRule::StopAtClosed);
      mesh.findPath(points.front(), to, route, NavDoorRule::CutAtClosed);
    }
    step();
  }
  // The next test finds the building's real cache.
  ASSERT_TRUE(writeNavCache(path, real));
  RecordProperty("refused", refused);
  RecordProperty("loaded", loaded);
  EXPECT_GT(refused, 100);
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace nw::scenario

namespace nw::scenario {
namespace {

// A key on the basement's crates lies 1.3 m over its floor and 1.7 m under the landing of the floor above: a
// monster sent to it walks to the basement's floor beside the crates, not to the landing overhead (where it
// would stand "arrived" at once, pause after pause).
TEST_F(BuildingScenario, AKeyOnFurnitureIsWalkedToOnItsOwnFloorNotTheFloorAbove) {
  loadBuilding(3);
  const SceneObject* key = findAny("key0_29_12");
  ASSERT_NE(key, nullptr);
  const Vec3 spot = key->transform().position();
  ASSERT_GT(spot.y, 1.0f) << "the key lies on the crates";
  SceneObject* monster = spawn("monster", {27.5f, 0, 12.5f}, 90);
  ASSERT_NE(monster, nullptr);
  auto* agent = monster->getComponent<NavAgent>();
  ASSERT_NE(agent, nullptr);
  ASSERT_TRUE(agent->canReach(spot));
  agent->setDestination(spot);
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  EXPECT_LT(agent->destination().y, 0.5f) << "the basement's floor, not the landing at 3 m";
  EXPECT_LT(std::hypot(agent->destination().x - spot.x, agent->destination().z - spot.z), 1.5f);
}

// Level 1 with its intro closed and a shipped monster, its brain asleep, sent walking.
class WalkerScenario : public BuildingScenario {
 protected:
  /// The monster at `feet` facing `yaw`, walking at 1.5 m/s on a complete path to `to`.
  void walkOnLevelOne(const Vec3& feet, float yaw, const Vec3& to, SceneObject*& monster, NavAgent*& agent) {
    loadBuilding(1);
    ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
    monster = spawn("monster", feet, yaw);
    ASSERT_NE(monster, nullptr);
    agent = monster->getComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    agent->speed = 1.5f;
    ASSERT_TRUE(agent->setDestination(to));
    ASSERT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  }
};

// On the ground floor a tile's border runs along x = 19.2, by the wall of the big room: a monster coming from
// the door at its corner walks north along that border. A move exactly along the edge between two polygons of
// its way never crossed into the next one, and the monster stood there with its path until its route ran out.
TEST_F(WalkerScenario, AMonsterWalkingAlongTheBorderOfTwoTilesGetsWhereItGoes) {
  const Vec3 to{16.5f, 3.05f, 11.8f};
  SceneObject* monster = nullptr;
  NavAgent* agent = nullptr;
  ASSERT_NO_FATAL_FAILURE(walkOnLevelOne({19.18f, 3.05f, 13.75f}, 0, to, monster, agent));
  play(6);
  const Vec3 at = monster->transform().position();
  EXPECT_FALSE(agent->hasPath()) << "still on its way at " << at.x << ", " << at.z;
  EXPECT_LT(std::hypot(at.x - to.x, at.z - to.z), 0.2f);
}

// The stairs from the ground floor up to the ward floor run along z = 7..8 from x = 26 (3 m) to x = 32 (6 m),
// over the basement's flight, which climbs along z = 8..9 from the basement to the ground floor's stair room.
// A monster kept a radius from the walls walks the flight on its polygons' very edges: it must climb with the
// steps, not stay at the foot's height and snap up at the top, and when the mesh changes under it halfway up
// (a hideout carved, a door's leaf moved) it must find its place on the flight it is on, not on the one
// below, from which the stair room's locked door would have kept it for the rest of the night.
TEST_F(WalkerScenario, AMonsterClimbingTheStairsWalksOnTheStepsAndStaysOnThemWhenTheMeshChanges) {
  const Vec3 to{32.5f, 6.05f, 8.5f};
  SceneObject* monster = nullptr;
  NavAgent* agent = nullptr;
  ASSERT_NO_FATAL_FAILURE(walkOnLevelOne({23.5f, 3.05f, 8.6f}, 90, to, monster, agent));
  auto stepHeight = [](float x) { return 3.05f + (std::clamp(x, 26.0f, 32.0f) - 26.0f) * 0.5f; };
  float worst = 0;
  bool carved = false;
  for (int frame = 0; frame < 60 * 12 && agent->hasPath(); ++frame) {
    step();
    const Vec3 at = monster->transform().position() - Vec3{0, agent->baseOffset, 0};
    if (at.x > 26.5f && at.x < 31.5f && at.z < 8.0f)
      worst = std::max(worst, std::fabs(at.y - stepHeight(at.x)));
    if (!carved && at.x > 30.8f) {
      // Anything carved changes the mesh's version, and every agent finds its place again.
      const uint64_t version = NavMesh::get().version();
      SceneObject* crate = world().createObject("Crate");
      crate->transform().setPosition({9.5f, 3.55f, 12.5f});
      crate->addComponent<NavObstacle>();
      NavMesh::get().applyObstacleChanges();
      ASSERT_NE(NavMesh::get().version(), version);
      carved = true;
    }
  }
  EXPECT_TRUE(carved) << "never got halfway up";
  EXPECT_LT(worst, 0.4f) << "off the steps' height by " << worst << " m";
  const Vec3 at = monster->transform().position();
  EXPECT_FALSE(agent->hasPath()) << "still on its way at " << at.x << ", " << at.y << ", " << at.z;
  EXPECT_LT(distance(at - Vec3{0, agent->baseOffset, 0}, to), 0.3f) << at.x << ", " << at.y << ", " << at.z;
}

}  // namespace
}  // namespace nw::scenario
