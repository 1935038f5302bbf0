/*
 * Loads a small level from scene text and checks that the navigation components work from data
 * alone. The text goes through the scene builder into components, the mesh is built from the
 * surfaces and settings during loadSceneNow, and one step() later the obstacle carves and the
 * agent stands on the mesh. The checks repeat numbers from kScene, so change the two together.
 */
#include <gtest/gtest.h>

#include "engine/content/scene_file.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/register_nav.h"
#include "engine/scene/transform.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// A floor, a wall, the agent size, a round obstacle, an open doorway and an agent, as a scene file carries
// them.
constexpr const char* kScene = R"({"objects": [
  {"name": "Nav", "components": [{"type": "NavSettings", "agentRadius": 0.4, "agentHeight": 1.6,
                                  "maxClimb": 0.3, "maxSlope": 40, "cellSize": 0.1, "cellHeight": 0.05,
                                  "tileSize": 32}]},
  {"name": "Floor", "transform": {"position": [5, -0.1, 5]},
   "components": [{"type": "NavSurface", "kind": "Walkable", "size": [10, 0.2, 10]}]},
  {"name": "Wall", "transform": {"position": [5, 1, 5]},
   "components": [{"type": "NavSurface", "kind": "Blocker", "center": [0, 0.25, 0], "size": [0.2, 2.5, 10]}]},
  {"name": "Pillar", "transform": {"position": [2, 1, 2]},
   "components": [{"type": "NavObstacle", "shape": "Cylinder", "radius": 0.3, "height": 2}]},
  {"name": "Gate", "transform": {"position": [8, 0, 2]},
   "components": [{"type": "NavDoorway", "center": [0, 0.5, 0], "size": [1, 2, 1], "open": true}]},
  {"name": "Walker", "transform": {"position": [2, 1.2, 8]},
   "components": [{"type": "NavAgent", "speed": 2, "acceleration": 4, "angularSpeed": 90,
                   "stoppingDistance": 0.25, "updateRotation": false, "baseOffset": 1,
                   "doorRule": "CutAtClosed"}]}
]})";

class NavSceneFileTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The component types have to be known before the text naming them is loaded.
    registerNavComponents();
    NavMesh::get().setCacheDirectory("");
    // The index is ignored: with a scene count of 1, scene 0 is the one to load.
    world().setSceneBuilder([](int, Scene& into, std::string& error) {
      return SceneFiles::loadSceneText(kScene, "nav.json", into, error);
    });
    world().setSceneCount(1);
  }
};

TEST_F(NavSceneFileTest, SceneDataBuildsTheMeshBeforeTheSceneWakes) {
  std::string error;
  ASSERT_TRUE(world().loadSceneNow(0, &error)) << error;
  NavMesh& mesh = NavMesh::get();
  // Checked before the first step(): the mesh is there as soon as the scene is loaded.
  EXPECT_EQ(mesh.lastBuildSource(), NavBuildSource::Built);
  EXPECT_EQ(mesh.settings().agentRadius, 0.4f);
  EXPECT_EQ(mesh.settings().tileSize, 32);

  auto* agent = world().find("Walker")->getComponent<NavAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->speed, 2.0f);
  EXPECT_EQ(agent->stoppingDistance, 0.25f);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_EQ(agent->doorRule, NavDoorRule::CutAtClosed);

  // The floor's top lies at -0.1 + 0.1 = 0, so the agent comes down from 1.2 to its base offset of
  // 1.
  step();
  EXPECT_TRUE(world().find("Pillar")->getComponent<NavObstacle>()->carving());
  // The agent stands on the mesh raised by its base offset; the wall splits the floor.
  EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.1f);
  // The wall covers z from 0 to 10 at x = 5, the whole depth of the floor, so from x = 2 a path to
  // x = 8 can only come part of the way.
  ASSERT_TRUE(agent->setDestination({8, 0, 8}));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
  EXPECT_FALSE(mesh.samplePosition({2, 0, 2}, 0.2f)) << "the pillar carves";
  const auto* gate = world().find("Gate")->getComponent<NavDoorway>();
  EXPECT_TRUE(gate->isOpen());
  EXPECT_GT(gate->polygonCount(), 0);
}

}  // namespace
}  // namespace nw
