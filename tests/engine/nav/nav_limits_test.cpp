/*
 * Checks that settings, surfaces and obstacles that are far too large or not finite are turned
 * down with a single log line naming the object and the field, and that ordinary ones pass. Two
 * table tests build the small test level, add one extreme value, wake the scene and step a few
 * frames, then read the captured log. A bad setting or surface means no mesh at all, while a bad
 * obstacle only fails to carve and leaves the mesh usable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/nav/nav_limits.h"
#include "engine/nav/nav_mesh.h"
#include "support/world_fixture.h"
#include "tests/engine/nav/nav_test_level.h"

namespace nw {
namespace {

class NavLimitsTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    NavMesh::get().setCacheDirectory("");
  }
};

void surface(const char* name, const Vec3& at, const Vec3& size) {
  SceneObject* o = World::get().createObject(name);
  o->transform().setPosition(at);
  o->addComponent<NavSurface>()->size = size;
}

// The edit runs at once on the new component's settings; fields it does not touch keep their
// defaults.
void settings(const std::function<void(NavMeshSettings&)>& edit) {
  edit(World::get().createObject("Settings")->addComponent<NavSettings>()->settings);
}

TEST_F(NavLimitsTest, ASettingOrBoxBeyondTheLimitsIsOneLineNamingItsObjectAndFieldAndNoMesh) {
  struct Case {
    const char* name;
    std::function<void()> scene;
    const char* line;
  };
  // NaN compares false with every number, so a plain test for below the minimum or above the
  // maximum would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The limits work out as whole cells: 3.2 m is 32 cells of 0.1 m, 12.45 m is 249 cells of 0.05
  // m, and 307.2 m is 64 tiles of 48 cells of 0.1 m. Each line here is a part of the message and
  // may stand anywhere in it.
  const Case cases[] = {
      {"an agent of 1e6 m", [&] { settings([](NavMeshSettings& s) { s.agentRadius = 1e6f; }); },
       "Navigation mesh not built: Settings: NavSettings.agentRadius: 1e+06 is outside 0 to 3.2 m (cells of "
       "0.1 "
       "m)"},
      {"an agent of undefined height", [&] { settings([&](NavMeshSettings& s) { s.agentHeight = nan; }); },
       "Settings: NavSettings.agentHeight: nan is outside 0.1 to 12.45 m"},
      {"a climb above any agent", [&] { settings([](NavMeshSettings& s) { s.maxClimb = 40; }); },
       "Settings: NavSettings.maxClimb: 40 is outside 0 to 12.45 m"},
      {"cells of no size", [&] { settings([](NavMeshSettings& s) { s.cellSize = 0; }); },
       "Settings: NavSettings.cellSize: 0 is outside 0.01 to 1 m"},
      {"a surface of 1000 x 1000 m",
       [] {
         // This surface is too wide by itself, so its size is named, where the cases below name a
         // position.
         surface("Ground", {0, -0.1f, 0}, {1000, 0.2f, 1000});
       },
       "Ground: NavSurface.size: the walkable area would span 1000 x 1000 m; at most 307.2 m (64 tiles of "
       "4.8 m) "
       "along x and z"},
      {"floors 1e7 m apart",
       [] {
         // Two floors near each other make Far the odd one out; the line has to name it and not
         // the first surface met.
         surface("Near", {0, -0.1f, 0}, {8, 0.2f, 8});
         surface("Also", {10, -0.1f, 0}, {8, 0.2f, 8});
         surface("Far", {1e7f, -0.1f, 0}, {8, 0.2f, 8});
       },
       "Far: transform.position: the walkable area would span 1e+07 x 12.1 m; at most 307.2 m"},
      {"floors 1e7 m above each other",
       [] {
         surface("Near", {0, -0.1f, 0}, {8, 0.2f, 8});
         surface("Also", {0, 3, 0}, {8, 0.2f, 8});
         surface("Far", {0, 1e7f, 0}, {8, 0.2f, 8});
       },
       "Far: transform.position: the walkable area would span 1e+07 m from its lowest to its highest point; "
       "at "
       "most 204.8 m (4096 cells of 0.05 m)"},
      {"a surface at an infinite place",
       [] {
         surface("Lost", {std::numeric_limits<float>::infinity(), 0, 0}, {8, 0.2f, 8});
       },
       "Lost: transform.position: the walkable area reaches an infinite or undefined coordinate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::reset();
    World::get().beginScene("Limits");
    test::makeNavTestLevel(world());
    // Capture starts after the test level is made and before the bad object is, so the log holds
    // what the case itself causes.
    LogCapture log;
    c.scene();
    wake();
    // Stepping gives a build that is tried again in later frames the chance to repeat its line.
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(NavMesh::get().hasMesh());
      step();
    }
    ASSERT_EQ(log.lines.size(), 1u) << "one line, not one per try";
    EXPECT_NE(log.lines.front().text.find(c.line), std::string::npos) << log.lines.front().text;
  }
}

TEST_F(NavLimitsTest, AnObstacleWiderThanAnyMeshIsOneLineAndOneFarOffTheMeshCostsNothing) {
  struct Case {
    const char* name;
    NavObstacleShape shape;
    Vec3 at;
    float radius;
    Vec3 size;
    const char* line;  // empty: no line
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"a cylinder of radius 1e6 m",
       NavObstacleShape::Cylinder,
       {14, 1, 4},
       1e6f,
       {1, 1, 1},
       "Navigation obstacle Pillar: NavObstacle.radius: the obstacle would carve 1e+06 m around its middle; "
       "a "
       "mesh spans at most 307.2 m; it does not carve"},
      {"a box of infinite size",
       NavObstacleShape::Box,
       {14, 1, 4},
       0.5f,
       {inf, 1, 1},
       "Navigation obstacle Pillar: NavObstacle.size: the obstacle would carve inf m"},
      {"a box 1e9 m away", NavObstacleShape::Box, {1e9f, 1, 4}, 0.5f, {1, 1, 1}, ""},
      {"a cylinder at an infinite place",
       NavObstacleShape::Cylinder,
       {-inf, 1, 4},
       0.5f,
       {1, 1, 1},
       "Navigation obstacle Pillar: NavObstacle.transform.position: the obstacle stands at an infinite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::reset();
    World::get().beginScene("Limits");
    test::makeNavTestLevel(world());
    SceneObject* o = make("Pillar");
    o->transform().setPosition(c.at);
    auto* obstacle = o->addComponent<NavObstacle>();
    obstacle->shape = c.shape;
    obstacle->radius = c.radius;
    obstacle->size = c.size;
    LogCapture log;
    wake();
    step(3);
    EXPECT_FALSE(obstacle->carving());
    NavPath path;
    // The obstacle did not take the mesh down with it: a path across the level is still found.
    EXPECT_EQ(NavMesh::get().findPath({2, 0, 1}, {16, 0, 4}, path), NavPathStatus::Complete);
    // Tests the first character, so a case with an empty line expects the log to stay empty.
    if (*c.line) {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines.front().text.find(c.line), std::string::npos) << log.lines.front().text;
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
  }
}

TEST(NavLimits, TheDefaultsAndTheTestLevelAreWellInside) {
  EXPECT_EQ(navSettingsProblem(NavMeshSettings{}), "");
  Vec3 lo, hi;
  ASSERT_TRUE(test::navTestLevelGeometry().bounds(lo, hi));
  EXPECT_EQ(navBoundsProblem(lo, hi, NavMeshSettings{}), "");
}

}  // namespace
}  // namespace nw
