/*
 * Drives path queries, walking agents, doorways, obstacles and the mesh cache through a small
 * two-room level and checks where paths and agents end up. The fixture gives each test an empty
 * cache directory and an unwoken level with an open door. A test may first alter that level;
 * wake() then builds the mesh from its surfaces, while tests that hand geometry to build() skip
 * waking. Queries go straight to the one shared NavMesh, and agents are moved by world steps or by
 * direct move() calls. Doorways change state without a rebuild, while carving obstacles and
 * switched-off surfaces change the mesh itself, which the version number makes visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/clock.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_mesh.h"
#include "support/world_fixture.h"
#include "tests/engine/nav/nav_test_level.h"

namespace nw {
namespace {
namespace fs = std::filesystem;

// The named points lie at y = 0, so they can be compared directly with positions passed through
// flat(). The first two are 4 m apart in a straight line but have the inner wall between them.
constexpr Vec3 kWestOfInnerWall{2, 0, 1};
constexpr Vec3 kEastOfInnerWall{6, 0, 1};
constexpr Vec3 kRoomB{16, 0, 4};
// 0.4 m west of the doorway's near edge at x = 7.4, so an agent starting here is outside the
// doorway whatever its state.
constexpr Vec3 kBeforeDoor{7, 0, 4};

// Holds the level's doorway and a private cache directory. The level is made in SetUp but not
// woken, which lets a test add or switch off parts before the first mesh is built.
class NavTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // A parameterized test has '/' in its name, which would turn one directory name into nested
    // ones.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps test processes that run side by side out of each other's cache, and the
    // test name does the same for tests within one process.
    cacheDir_ = fs::temp_directory_path() / ("nw_nav_tests_" + std::to_string(::getpid())) / name;
    fs::remove_all(cacheDir_);
    // NavMesh is shared by the whole process, so the directory has to be set before this test's
    // first build. Otherwise that build would use the directory of the test before it, and the
    // checks for Built or Cache would depend on test order.
    NavMesh::get().setCacheDirectory(cacheDir_.string());
    door_ = test::makeNavTestLevel(world());
  }
  void TearDown() override {
    WorldTest::TearDown();
    // Removes the whole directory of this process, not just this test's part of it. That holds as
    // long as the tests of one process run one after another.
    fs::remove_all(cacheDir_.parent_path());
  }

  NavMesh& mesh() { return NavMesh::get(); }

  // The position is set before the component is added, so the agent never exists at the origin. An
  // agent made after the level was woken may need another wake() by the test.
  NavAgent* makeAgent(const Vec3& at) {
    SceneObject* o = make("Agent");
    o->transform().setPosition(at);
    return o->addComponent<NavAgent>();
  }

  void setDoorClosed(bool closed) { door_->setOpen(!closed); }

  /// A second way from room A to room B without a door: the walls north of the door gap and of the
  /// corridor give way to a floor x 8..10, z 5..8, longer than the way through the door.
  void openPassageAroundTheDoor() {
    // The boxes are found by their index in navTestLevelBoxes(): Box7 is A's east wall north of
    // the door gap, Box12 is B's west wall north of the corridor. Inserting or reordering boxes
    // there changes what is removed here. Box10, the corridor's north wall at z = 5, stays and
    // keeps the two ways apart.
    SceneObject& level = door_->transform().parent()->gameObject();
    level.findChild("Box7")->setActive(false);
    level.findChild("Box12")->setActive(false);
    SceneObject* passage = make("Passage");
    // With a height of 0.2 the centre at y = -0.1 puts the top at y = 0, level with both rooms.
    // The length of 3 around z = 6.5 gives z 5..8.
    passage->transform().setPosition({9, -0.1f, 6.5f});
    passage->addComponent<NavSurface>()->size = {2, 0.2f, 3};
  }

  /// Steps until the agent has no path (at most `seconds` of game time); true when it got there.
  bool walk(NavAgent& agent, float seconds = 20) {
    // The end of a path says nothing about where it led: a partial or cut path ends as well, and
    // an agent without a path returns true at once. Callers therefore check pathStatus() or the
    // position too.
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && agent.hasPath(); ++i) step();
    return !agent.hasPath();
  }

  // Drops the height, since the mesh surface lies only near the floor's y = 0 and that difference
  // would eat into the tight 0.05 m tolerances.
  static Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }

  fs::path cacheDir_;
  NavDoorway* door_ = nullptr;
};

// The doorway spans x 7.4..8.6 and z 3.4..4.6; a cut path ends on its edge, within a voxel.
void expectAtDoorwayEdge(const Vec3& at, float edgeX) {
  EXPECT_NEAR(at.x, edgeX, 0.12f);
  EXPECT_GT(at.z, 3.4f);
  EXPECT_LT(at.z, 4.6f);
}

// Where the path's segments cross the plane x = `x`, as z values.
std::vector<float> crossingsAtX(const NavPath& path, float x) {
  std::vector<float> out;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    const Vec3 a = path.corners[i - 1], b = path.corners[i];
    // The product is zero or negative when the ends lie on opposite sides of the plane or touch
    // it; the second test keeps a segment within the plane from dividing by zero. From (7, 4) to
    // (9, 5) in x and z with x = 8: -1 * 1 <= 0, so z = 4 + 1 * 1 / 2 = 4.5. A corner exactly on
    // the plane is counted by both its segments.
    if ((a.x - x) * (b.x - x) <= 0 && a.x != b.x) out.push_back(a.z + (b.z - a.z) * (x - a.x) / (b.x - a.x));
  }
  return out;
}

TEST_F(NavTest, PathsGoAroundWallsAndThroughTheDoorGap) {
  wake();
  NavPath path;
  ASSERT_EQ(mesh().findPath(kWestOfInnerWall, kEastOfInnerWall, path), NavPathStatus::Complete);
  EXPECT_LT(distance(flat(path.corners.back()), kEastOfInnerWall), 0.05f);
  // The inner wall runs from z 0 to 6: the only way past it is its north end.
  const auto inner = crossingsAtX(path, 4);
  ASSERT_FALSE(inner.empty());
  // The mesh keeps the agent radius of 0.3 m away from the wall's end at z = 6, so the path turns
  // near z = 6.3; 6.2 leaves 0.1 m for voxel rounding.
  for (float z : inner) EXPECT_GT(z, 6.2f);
  // Two straight legs from z = 1 to z = 6.3 and back, each 2 m across, are about 11.3 m. The real
  // path also has to get around the wall's thickness, so it is longer.
  EXPECT_GT(path.length(), 2 * std::hypot(2.0f, 5.3f));

  ASSERT_EQ(mesh().findPath(kEastOfInnerWall, kRoomB, path), NavPathStatus::Complete);
  for (float z : crossingsAtX(path, 8)) {
    EXPECT_GT(z, 3.4f);
    EXPECT_LT(z, 4.6f);
  }
}

TEST_F(NavTest, StairsLeadUpToTheFloorAbove) {
  // A ground floor, ten 0.2 m steps rising along +x from x = 3, and a landing 2 m up; a ceiling slab over the
  // far end of the ground floor, too low to walk under.
  NavGeometry g;
  // This geometry is passed to build() directly and the fixture's level is never woken, so the
  // mesh holds the staircase and nothing of the two rooms.
  g.addBox(Mat4{}, {5, -0.1f, 2}, {10, 0.2f, 4}, NavGeometryKind::Walkable);
  // Each step is a block standing on the ground: its height is 0.2 * i and its centre half of
  // that. Step 1 covers x 3..3.3 with its top at 0.2, step 10 covers x 5.7..6 with its top at 2.0,
  // flush with the landing that starts at x = 6.
  for (int i = 1; i <= 10; ++i)
    g.addBox(Mat4{}, {3 + 0.3f * (i - 0.5f), 0.1f * i, 1}, {0.3f, 0.2f * i, 2}, NavGeometryKind::Walkable);
  g.addBox(Mat4{}, {8, 1.9f, 1}, {4, 0.2f, 2}, NavGeometryKind::Walkable);
  // The slab's underside is at y = 1.2, over x 6..10 and z 2..4.
  g.addBox(Mat4{}, {8, 1.3f, 3}, {4, 0.2f, 2}, NavGeometryKind::Blocker);
  ASSERT_TRUE(mesh().build(g, NavMeshSettings{}));

  NavPath path;
  ASSERT_EQ(mesh().findPath({1, 0, 3}, {9, 2, 1}, path), NavPathStatus::Complete);
  EXPECT_NEAR(path.corners.back().y, 2.0f, 0.15f);
  // The landing is 0.5 m below the point and the ground floor 2.5 m, so a search distance of 1 m
  // can only find the upper floor.
  const auto upstairs = mesh().samplePosition({9, 2.5f, 1}, 1.0f);
  ASSERT_TRUE(upstairs);
  EXPECT_NEAR(upstairs->position.y, 2.0f, 0.15f);
  // The point is 1 m from the nearest edge of the slab, at z = 2 or z = 4, so a hit within 0.5 m
  // would have to lie underneath it.
  EXPECT_FALSE(mesh().samplePosition({9, 0, 3}, 0.5f)) << "no walking under the low slab";
}

TEST_F(NavTest, AClosedDoorwayIsAWallForOneRuleAndCutsThePathOfTheOther) {
  struct Case {
    const char* name;
    NavDoorRule rule;
    bool closed;
    Vec3 from, to;
    NavPathStatus expected;
    float edgeX;  // where a cut path ends
  };
  constexpr auto Stop = NavDoorRule::StopAtClosed;
  constexpr auto Cut = NavDoorRule::CutAtClosed;
  // The doorway spans x 7.4..8.6, so a path cut on the way from room A ends at 7.4 and one from
  // room B at 8.6. A target in the middle of the doorway is cut as well, on the side the path
  // comes from. An edge of 0 is unused, as those cases end elsewhere.
  const Case cases[] = {
      {"stopped by the closed door", Stop, true, kEastOfInnerWall, kRoomB, NavPathStatus::Partial, 0},
      {"cut in front of it from room A", Cut, true, kWestOfInnerWall, kRoomB, NavPathStatus::Cut, 7.4f},
      {"cut in front of it from room B", Cut, true, kRoomB, kWestOfInnerWall, NavPathStatus::Cut, 8.6f},
      {"a target inside it, cut", Cut, true, kEastOfInnerWall, {8, 0, 4}, NavPathStatus::Cut, 7.4f},
      {"through the open door", Stop, false, kEastOfInnerWall, kRoomB, NavPathStatus::Complete, 0},
      {"through the open door, cut rule", Cut, false, kRoomB, kWestOfInnerWall, NavPathStatus::Complete, 0},
      {"no door on the way, cut rule", Cut, true, kWestOfInnerWall, kEastOfInnerWall, NavPathStatus::Complete,
       0},
  };
  wake();
  ASSERT_TRUE(mesh().hasMesh());
  const uint64_t version = mesh().version();
  // A doorway that covers no polygons would have nothing to close, and the cases below would fail
  // for a reason that has little to do with the rules.
  ASSERT_GT(door_->polygonCount(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // There is no step between this and the query: a path query sees the new door state at once.
    setDoorClosed(c.closed);
    NavPath path;
    NavDoorway* cutAt = nullptr;
    // A failed query leaves no corners, so the status has to be asserted before back() is read.
    ASSERT_EQ(mesh().findPath(c.from, c.to, path, c.rule, &cutAt), c.expected);
    const Vec3 end = path.corners.back();
    switch (c.expected) {
      case NavPathStatus::Partial:
        // A partial path ends as near to the target as the mesh allows, with no doorway reported.
        // The bound is the doorway's edge at 7.4 plus 0.15 m, and the next check makes sure the
        // path came up to the door rather than ending somewhere else in room A.
        EXPECT_LT(end.x, 7.55f);
        EXPECT_LT(distance(flat(end), Vec3{8, 0, 4}), 1.0f);
        EXPECT_EQ(cutAt, nullptr);
        break;
      case NavPathStatus::Cut:
        expectAtDoorwayEdge(end, c.edgeX);
        EXPECT_EQ(cutAt, door_);
        break;
      default:
        EXPECT_LT(distance(flat(end), c.to), 0.05f);
        EXPECT_EQ(cutAt, nullptr);
    }
  }
  EXPECT_EQ(mesh().version(), version) << "opening and closing rebuilds nothing";
}

TEST_F(NavTest, ACutPathGoesAroundAClosedDoorwayWhenThereIsAWayAround) {
  openPassageAroundTheDoor();
  wake();
  constexpr auto Cut = NavDoorRule::CutAtClosed;
  struct Case {
    const char* name;
    bool closed;
    Vec3 to;
    NavPathStatus expected;
    bool throughDoor;  // where the path passes x = 8: the door gap, or the passage north of it
  };
  // Open, the door is the shorter way. Closed, the cut rule could still lead through it, but a
  // complete way around wins. A target inside the closed doorway has no such way, so the path is
  // cut there after all.
  const Case cases[] = {
      {"open: through the door, the shorter way", false, kRoomB, NavPathStatus::Complete, true},
      {"closed: around it", true, kRoomB, NavPathStatus::Complete, false},
      {"closed, the target inside it: cut in front of it", true, {8, 0, 4}, NavPathStatus::Cut, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setDoorClosed(c.closed);
    NavPath path;
    NavDoorway* cutAt = nullptr;
    ASSERT_EQ(mesh().findPath(kEastOfInnerWall, c.to, path, Cut, &cutAt), c.expected);
    if (c.expected == NavPathStatus::Cut) {
      expectAtDoorwayEdge(path.corners.back(), 7.4f);
      EXPECT_EQ(cutAt, door_);
      continue;
    }
    EXPECT_LT(distance(flat(path.corners.back()), c.to), 0.05f);
    const auto crossings = crossingsAtX(path, 8);
    // One crossing means the path goes through one of the two ways and does not turn back; the z
    // value then tells which.
    ASSERT_EQ(crossings.size(), 1u);
    if (c.throughDoor) {
      EXPECT_LT(crossings[0], 4.6f);
    } else {
      // The passage floor begins at z = 5 and the door gap ends at 4.6, so the two bounds cannot
      // both hold for one crossing.
      EXPECT_GT(crossings[0], 5.0f);
    }
  }
  // The player's rule is unchanged: the closed door is a wall, the way around is taken.
  setDoorClosed(true);
  NavPath path;
  EXPECT_EQ(mesh().findPath(kEastOfInnerWall, kRoomB, path), NavPathStatus::Complete);
}

TEST_F(NavTest, ACutPathGoesAroundALockedDoorwayThroughOneThatIsOnlyClosed) {
  // The way around, with a closed doorway of its own across the passage: through the door is the cheaper
  // way, around is the way the reach query finds when the door is locked.
  openPassageAroundTheDoor();
  SceneObject* gate = make("Gate");
  gate->transform().setPosition({9, 0, 6.5f});
  auto* around = gate->addComponent<NavDoorway>();
  around->center = test::kNavTestDoorwayCenter;
  // Around z = 6.5 a length of 3.2 gives z 4.9..8.1, a little more than the floor's 5..8, so no
  // strip is left to walk past the gate.
  around->size = {2, 2, 3.2f};  // the passage's whole length: dearer than the door while both are closed
  around->setOpen(false);
  setDoorClosed(true);
  wake();
  constexpr auto Cut = NavDoorRule::CutAtClosed;
  auto cutOf = [&] {
    NavPath path;
    NavDoorway* cutAt = nullptr;
    // The lambda returns a value, so a fatal ASSERT, which returns without one, would not compile
    // here.
    EXPECT_EQ(mesh().findPath(kEastOfInnerWall, kRoomB, path, Cut, &cutAt), NavPathStatus::Cut);
    return cutAt;
  };
  EXPECT_EQ(cutOf(), door_) << "both only closed: the shorter way, through the door";
  EXPECT_TRUE(mesh().reaches(kEastOfInnerWall, kRoomB, Cut, door_));
  // The reach query takes the door for locked and finds the way around; so does a path planned with it.
  NavAgent* agent = makeAgent(kEastOfInnerWall);
  agent->doorRule = Cut;
  wake();
  // The second argument counts the door as locked for this one plan; the doorway's own state is
  // not touched.
  ASSERT_TRUE(agent->setDestination(kRoomB, door_));
  EXPECT_EQ(agent->cutAt(), around) << "the door counted as locked: around, cut at the passage's doorway";
  ASSERT_TRUE(agent->setDestination(kRoomB));
  EXPECT_EQ(agent->cutAt(), door_) << "the next destination counts it as closed only";
  door_->setLocked(true);
  EXPECT_EQ(cutOf(), around) << "locked: around, though the way is longer and its doorway closed";
}

TEST_F(NavTest, TheReachQueryTakesALockedClosedDoorwayForAWallAndLeavesPathsAlone) {
  struct Case {
    const char* name;
    NavDoorRule rule;
    bool closed, locked;
    Vec3 to;
    bool reached;
    // The default lets the cases without an own lock leave the last field out.
    bool lockedForThisWalker = false;  // the query's own extra locked doorway
  };
  constexpr auto Stop = NavDoorRule::StopAtClosed;
  constexpr auto Cut = NavDoorRule::CutAtClosed;
  // A doorway is a wall to the query when it is closed and either the rule is StopAtClosed or a
  // lock applies, its own or the query's. A lock on an open doorway has no effect, nor has one
  // that is not on the way.
  const Case cases[] = {
      {"closed and unlocked: the cut rule passes it", Cut, true, false, kRoomB, true},
      {"closed and unlocked: a wall to the other rule", Stop, true, false, kRoomB, false},
      {"closed and locked: a wall to the cut rule", Cut, true, true, kRoomB, false},
      {"closed and locked: a wall to the other rule too", Stop, true, true, kRoomB, false},
      {"locked but open: passed", Cut, false, true, kRoomB, true},
      {"locked but open: passed by the other rule", Stop, false, true, kRoomB, true},
      {"nothing locked on the way", Cut, true, true, kWestOfInnerWall, true},
      {"a target inside the locked doorway: its own side counts", Cut, true, true, {8, 0, 4}, true},
      {"closed, locked for this walker only: a wall", Cut, true, false, kRoomB, false, true},
      {"open, locked for this walker only: passed", Cut, false, false, kRoomB, true, true},
      {"closed, locked for this walker, nothing on the way", Cut, true, false, kWestOfInnerWall, true, true},
  };
  wake();
  ASSERT_TRUE(mesh().hasMesh());
  const uint64_t version = mesh().version();
  NavAgent* agent = makeAgent(kEastOfInnerWall);
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setDoorClosed(c.closed);
    door_->setLocked(c.locked);
    agent->doorRule = c.rule;
    const NavDoorway* own = c.lockedForThisWalker ? door_ : nullptr;
    EXPECT_EQ(mesh().reaches(kEastOfInnerWall, c.to, c.rule, own), c.reached);
    // The agent stands at the query's start and has the same rule, so its answer must match the
    // mesh's.
    EXPECT_EQ(agent->canReach(c.to, own), c.reached);
    // The lock changes no path (nor does a query's own lock outlast it): the cut rule still plans up to the
    // closed door, and the next query without it sees the doorway as it is.
    NavPath path;
    if (c.closed && c.rule == Cut) {
      EXPECT_EQ(mesh().findPath(kEastOfInnerWall, kRoomB, path, Cut), NavPathStatus::Cut);
    }
    if (own) {
      // The cases with an own lock use the cut rule and leave the doorway itself unlocked, so
      // without the extra lock room B is reached in all of them, closed door or open.
      EXPECT_EQ(mesh().reaches(kEastOfInnerWall, kRoomB, c.rule), !c.locked);
    }
  }
  EXPECT_EQ(mesh().version(), version) << "locking and unlocking rebuilds nothing";
  // The lock survives a rebuild of the doorway's tile, as its open state does.
  setDoorClosed(true);
  door_->setLocked(true);
  SceneObject* crate = make("Crate");
  crate->transform().setPosition({7, 0.5f, 1.5f});
  crate->addComponent<NavObstacle>();
  mesh().applyObstacleChanges();
  // A changed version proves the obstacle really caused a rebuild; without it the check below
  // would say nothing about the lock surviving one.
  ASSERT_NE(mesh().version(), version);
  EXPECT_FALSE(mesh().reaches(kEastOfInnerWall, kRoomB, Cut));
  door_->setLocked(false);
  // The door is still closed here, so this shows that the lock alone made it a wall.
  EXPECT_TRUE(mesh().reaches(kEastOfInnerWall, kRoomB, Cut));
}

TEST_F(NavTest, AgentsPlanAgainWhenTheDoorChangesUnderTheirPath) {
  struct Case {
    const char* name;
    NavDoorRule rule;
    bool closedAtStart;
    NavPathStatus expected;
  };
  const Case cases[] = {
      {"door closes on the way", NavDoorRule::StopAtClosed, false, NavPathStatus::Partial},
      {"door opens on the way", NavDoorRule::StopAtClosed, true, NavPathStatus::Complete},
      {"door closes on the way, cut rule", NavDoorRule::CutAtClosed, false, NavPathStatus::Cut},
      {"door opens on the way, cut rule", NavDoorRule::CutAtClosed, true, NavPathStatus::Complete},
  };
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setDoorClosed(c.closedAtStart);
    NavAgent* agent = makeAgent(kWestOfInnerWall);
    agent->speed = 4;
    agent->doorRule = c.rule;
    ASSERT_TRUE(agent->setDestination(kRoomB));
    // At 4 m/s the agent covers about 4 m in this second, while the north end of the inner wall is
    // more than 5 m away. It is therefore still well short of the door when that changes.
    runFor(1.0f);
    ASSERT_TRUE(agent->hasPath());
    setDoorClosed(!c.closedAtStart);
    ASSERT_TRUE(walk(*agent));
    EXPECT_EQ(agent->pathStatus(), c.expected);
    const Vec3 at = agent->transform().position();
    if (c.expected == NavPathStatus::Partial) {
      EXPECT_LT(at.x, 7.55f);
      EXPECT_LT(distance(flat(at), Vec3{8, 0, 4}), 1.0f);
    } else if (c.expected == NavPathStatus::Cut) {
      expectAtDoorwayEdge(at, 7.4f);
      EXPECT_EQ(agent->cutAt(), door_);
    } else {
      EXPECT_LT(distance(flat(at), kRoomB), 0.05f);
    }
    world().destroy(&agent->gameObject());
    // The step follows the removal so that the world has dealt with it before the next case adds
    // its agent.
    step();
  }
}

TEST_F(NavTest, AnAgentStoppedAtAClosedDoorwayGoesOnOnceItOpensAndOthersKeepTheirPaths) {
  wake();
  setDoorClosed(true);
  NavAgent* through = makeAgent(kEastOfInnerWall);
  through->doorRule = NavDoorRule::CutAtClosed;
  NavAgent* elsewhere = makeAgent(kWestOfInnerWall);
  elsewhere->doorRule = NavDoorRule::CutAtClosed;
  ASSERT_TRUE(through->setDestination(kRoomB));
  // This target lies straight north of the agent within room A, so its path stays far from the
  // doorway.
  ASSERT_TRUE(elsewhere->setDestination({2, 0, 7}));
  EXPECT_EQ(through->pathStatus(), NavPathStatus::Cut);
  EXPECT_TRUE(through->pathPasses(*door_)) << "a path cut at the doorway leads through it";
  EXPECT_FALSE(elsewhere->pathPasses(*door_));
  runFor(0.3f);
  const float before = elsewhere->remainingDistance();
  setDoorClosed(false);
  // The agent whose path does not touch the doorway is not planned again: its path is the same.
  EXPECT_EQ(elsewhere->remainingDistance(), before);
  step();
  EXPECT_TRUE(through->pathPasses(*door_)) << "planned again through the open doorway";
  ASSERT_TRUE(walk(*through));
  EXPECT_FALSE(through->pathPasses(*door_)) << "arrived: no path left";
  EXPECT_EQ(through->pathStatus(), NavPathStatus::Complete);
  EXPECT_LT(distance(flat(through->transform().position()), kRoomB), 0.05f);
  EXPECT_EQ(through->cutAt(), nullptr);

  // Arrived at a cut, the path is over; asking again once the door is open leads through.
  setDoorClosed(true);
  ASSERT_TRUE(through->setDestination(kEastOfInnerWall));
  ASSERT_TRUE(walk(*through));
  EXPECT_EQ(through->pathStatus(), NavPathStatus::Cut);
  // The agent now comes from room B, so the cut is at the doorway's east edge.
  expectAtDoorwayEdge(through->transform().position(), 8.6f);
  setDoorClosed(false);
  ASSERT_TRUE(through->setDestination(kEastOfInnerWall));
  EXPECT_EQ(through->pathStatus(), NavPathStatus::Complete);
}

TEST_F(NavTest, ADoorwayKeepsItsStateThroughACacheLoadAndATileRebuild) {
  wake();
  setDoorClosed(true);
  NavPath path;
  ASSERT_EQ(mesh().findPath(kEastOfInnerWall, kRoomB, path), NavPathStatus::Partial);
  mesh().clear();
  ASSERT_TRUE(mesh().buildFromScene());
  // The entry was written while the door was open and is found again while it is closed, so the
  // door's state is no part of the cache key. The closed state has to be put on the loaded mesh
  // afterwards, which the next query checks.
  EXPECT_EQ(mesh().lastBuildSource(), NavBuildSource::Cache);
  EXPECT_EQ(mesh().findPath(kEastOfInnerWall, kRoomB, path), NavPathStatus::Partial);
  // An obstacle beside the door rebuilds the doorway's tile: the door stays shut.
  SceneObject* crate = make("Crate");
  crate->transform().setPosition({7, 0.5f, 1.5f});
  crate->addComponent<NavObstacle>();
  mesh().applyObstacleChanges();
  ASSERT_TRUE(crate->getComponent<NavObstacle>()->carving());
  EXPECT_EQ(mesh().findPath(kEastOfInnerWall, kRoomB, path), NavPathStatus::Partial);
  setDoorClosed(false);
  EXPECT_EQ(mesh().findPath(kEastOfInnerWall, kRoomB, path), NavPathStatus::Complete);
}

TEST_F(NavTest, RelativeMovesNeverLeaveTheMesh) {
  struct Case {
    const char* name;
    Vec3 start;
    Vec3 push;  // per frame
    bool doorClosed;
    float minX, maxX, minZ;  // where the agent must stay
    NavDoorRule rule = NavDoorRule::StopAtClosed;
  };
  // The limits are the mesh's edges plus some slack. The inner wall's face is at x = 3.9 and the
  // agent radius takes another 0.3, so the mesh ends near 3.6 and the limit is 3.8. Through the
  // open door, 60 pushes of 0.1 m lead from x = 7 to about 13, well past the 11 that is asked for.
  const Case cases[] = {
      {"into the south wall", {2, 0, 1}, {0, 0, -0.1f}, false, 0, 8, 0.3f},
      {"into the inner wall", {2, 0, 1}, {0.1f, 0, 0}, false, 0, 3.8f, 0},
      {"diagonal into a corner", {6, 0, 1}, {0.07f, 0.5f, -0.07f}, false, 4, 7.8f, 0.3f},
      {"through the closed door", kBeforeDoor, {0.1f, 0, 0}, true, 0, 7.55f, 0},
      {"through the closed door, cut rule",
       kBeforeDoor,
       {0.1f, 0, 0},
       true,
       0,
       7.55f,
       0,
       NavDoorRule::CutAtClosed},
      {"through the open door", kBeforeDoor, {0.1f, 0, 0}, false, 11, 18, 0},
  };
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setDoorClosed(c.doorClosed);
    NavAgent* agent = makeAgent(c.start);
    agent->doorRule = c.rule;
    for (int i = 0; i < 60; ++i) {
      agent->move(c.push);
      const Vec3 at = agent->transform().position();
      // The short distance checks the height too: the case that pushes 0.5 m upwards each time
      // would fail here if the agent left the floor.
      ASSERT_TRUE(mesh().samplePosition(at, 0.05f)) << at.x << " " << at.y << " " << at.z;
      ASSERT_LE(at.x, c.maxX);
      ASSERT_GE(at.z, c.minZ);
    }
    // Checked after the last push, since for the open door it is progress that counts and the
    // agent starts below this limit.
    EXPECT_GE(agent->transform().position().x, c.minX);
    world().destroy(&agent->gameObject());
    step();
  }
}

TEST_F(NavTest, AnAgentInsideANewlyClosedOrCarvedAreaIsPutOutsideItOnItsOwnSide) {
  wake();
  for (bool carve : {false, true}) {
    SCOPED_TRACE(carve ? "carved by an obstacle" : "a doorway closing");
    // x = 7.8 is inside the doorway, west of its middle at 8, so room A is the agent's own side.
    NavAgent* agent = makeAgent({7.8f, 0, 4});
    ASSERT_TRUE(agent->isOnNavMesh());
    SceneObject* leaf = nullptr;
    if (carve) {
      leaf = make("Leaf");
      leaf->transform().setPosition({8, 1.1f, 4});
      // Widened by the 0.3 m radius, the leaf's 0.2 m cuts out x 7.6..8.4, which includes the
      // agent at 7.8. Its 1.2 m length fills the door gap.
      leaf->addComponent<NavObstacle>()->size = {0.2f, 2.2f, 1.2f};
      mesh().applyObstacleChanges();
    } else {
      setDoorClosed(true);
    }
    agent->move({0.1f, 0, 0});
    EXPECT_LT(agent->transform().position().x, 7.8f) << "it cannot step on through";
    // 30 moves of 0.1 m are 3 m, enough to get from the doorway to below x = 6 unless the agent is
    // stuck in the closed area.
    for (int i = 0; i < 30; ++i) agent->move({-0.1f, 0, 0});
    const Vec3 at = agent->transform().position();
    EXPECT_LT(at.x, 6.0f);
    EXPECT_TRUE(mesh().samplePosition(at, 0.05f));
    EXPECT_TRUE(agent->setDestination(kWestOfInnerWall));
    // A complete path to the west of room A shows that the agent was put on that side and not in
    // the corridor.
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    world().destroy(&agent->gameObject());
    if (leaf) world().destroy(leaf);
    setDoorClosed(false);
    step();
  }
}

TEST_F(NavTest, ObstaclesCarveWhereTheyStandWidenedByTheAgentRadius) {
  struct Case {
    const char* name;
    NavObstacleShape shape;
    Vec3 size;
    Vec3 euler;
    // The turned boxes swap these two points, so a rotation with the wrong sign fails both cases.
    // Tipped by 90 degrees, the 3 m box stands upright and carves about 0.4 m around its middle;
    // left lying, it would reach 1.8 m along z and also cut out the kept point 1.2 m away.
    Vec3 carved, kept;  // a point cut out of the mesh, and one left on it
  };
  // Each obstacle stands in room B around (14, 1, 4); the cylinder has radius 0.5, carving 0.8 with the
  // agent radius.
  const Case cases[] = {
      {"box turned right",
       NavObstacleShape::Box,
       {0.2f, 2, 6},
       {0, 45, 0},
       {15.5f, 0, 5.5f},
       {15.5f, 0, 2.5f}},
      {"box turned left",
       NavObstacleShape::Box,
       {0.2f, 2, 6},
       {0, -45, 0},
       {15.5f, 0, 2.5f},
       {15.5f, 0, 5.5f}},
      {"box tipped over", NavObstacleShape::Box, {0.2f, 0.2f, 3}, {90, 0, 0}, {14, 0, 4}, {14, 0, 5.2f}},
      {"cylinder", NavObstacleShape::Cylinder, {}, {}, {14.3f, 0, 4}, {15.2f, 0, 4}},
  };
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = make("Obstacle");
    o->transform().setPosition({14, 1, 4});
    o->transform().setEulerAngles(c.euler);
    auto* obstacle = o->addComponent<NavObstacle>();
    obstacle->shape = c.shape;
    obstacle->size = c.size;
    mesh().applyObstacleChanges();
    ASSERT_TRUE(obstacle->carving());
    EXPECT_FALSE(mesh().samplePosition(c.carved, 0.2f));
    EXPECT_TRUE(mesh().samplePosition(c.kept, 0.2f));
    world().destroy(o);
    step();
    // Removing the obstacle closes the hole within one step, without a call to
    // applyObstacleChanges().
    EXPECT_TRUE(mesh().samplePosition(c.carved, 0.2f));
  }
}

TEST_F(NavTest, SamplePositionFindsTheMeshWithinTheDistanceOnly) {
  struct Case {
    Vec3 point;
    bool found;
  };
  // The mesh ends 0.4 m inside the south wall's middle line (z = 0.4), and its surface is at y = 0.
  const Case cases[] = {
      {{2, 0, 2}, true},     {{2, 0.8f, 2}, true},   {{2, 0, -0.2f}, true},
      {{2, 1.2f, 2}, false}, {{2, 0, -0.9f}, false}, {{-3, 0, 4}, false},
  };
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
    // With 1 m to search, heights of 0.8 and 1.2 fall on either side of the limit. So do the
    // points to the south: z = -0.2 is 0.6 m from the mesh edge at 0.4, z = -0.9 is 1.3 m from it.
    const auto hit = mesh().samplePosition(c.point, 1.0f);
    ASSERT_EQ(hit.has_value(), c.found);
    if (hit) {
      EXPECT_LE(hit->distance, 1.0f);
      EXPECT_NEAR(distance(hit->position, c.point), hit->distance, 1e-4f);
      EXPECT_NEAR(hit->position.y, 0, 0.1f);
    }
  }
}

TEST_F(NavTest, AgentArrivesWithinItsStoppingDistance) {
  wake();
  for (float stop : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(stop);
    NavAgent* agent = makeAgent(kEastOfInnerWall);
    agent->stoppingDistance = stop;
    ASSERT_TRUE(agent->setDestination(kRoomB));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    // The straight line from (6, 1) to (16, 4) is already about 10.4 m. The path is there as soon
    // as setDestination() returns, with no step needed.
    EXPECT_GT(agent->remainingDistance(), 10.0f);
    ASSERT_TRUE(walk(*agent));
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    const float left = distance(flat(agent->transform().position()), kRoomB);
    EXPECT_LE(left, stop + 0.05f);
    // Together with the line above this keeps the agent from stopping early or walking on into the
    // stopping distance. For a distance of 0 the lower bound is negative and holds by itself.
    EXPECT_GE(left, stop - 0.05f);
    world().destroy(&agent->gameObject());
    step();
  }
}

TEST_F(NavTest, AgentsStandStillAtTimeScaleZeroAndTurnTowardsTheirMotion) {
  wake();
  NavAgent* agent = makeAgent(kEastOfInnerWall);
  agent->angularSpeed = 720;
  ASSERT_TRUE(agent->setDestination(kBeforeDoor));
  Time::setTimeScale(0);
  const Vec3 before = agent->transform().position();
  step(30);
  EXPECT_EQ(agent->transform().position(), before);
  EXPECT_TRUE(agent->hasPath());
  // The time scale is global, so it must be back at 1 for the agent to move and for later tests.
  Time::setTimeScale(1);
  step(30);
  const Vec3 v = agent->velocity();
  // Makes sure the agent is still walking; a zero velocity would have no direction to compare
  // with.
  ASSERT_GT(std::hypot(v.x, v.z), 0.5f);
  const Vec3 facing = agent->transform().forward();
  // A dot product of 0.99 allows about 8 degrees between facing and motion.
  EXPECT_GT(dot(facing, Vec3{v.x, 0, v.z}.normalized()), 0.99f);
}

TEST_F(NavTest, ASecondBuildWithTheSameInputsLoadsFromTheCache) {
  const NavGeometry geometry = test::navTestLevelGeometry();
  const NavMeshSettings settings;
  NavPath built, cached;
  ASSERT_TRUE(mesh().build(geometry, settings));
  EXPECT_EQ(mesh().lastBuildSource(), NavBuildSource::Built);
  mesh().findPath(kWestOfInnerWall, kRoomB, built);

  mesh().clear();
  ASSERT_TRUE(mesh().build(geometry, settings));
  EXPECT_EQ(mesh().lastBuildSource(), NavBuildSource::Cache);
  mesh().findPath(kWestOfInnerWall, kRoomB, cached);
  // The corners must be equal exactly, not just nearly: the cached mesh has to give the same path
  // as the one that was built.
  EXPECT_EQ(cached.corners, built.corners);

  // Other inputs, other entry.
  NavMeshSettings wider = settings;
  // The settings go into the hash along with the geometry, so a different radius must not find the
  // first entry.
  wider.agentRadius = 0.5f;
  ASSERT_TRUE(mesh().build(geometry, wider));
  EXPECT_EQ(mesh().lastBuildSource(), NavBuildSource::Built);

  // A damaged entry is built again, not trusted.
  const fs::path entry = cacheDir_ / navCacheFileName(geometry.hash(settings));
  ASSERT_TRUE(fs::exists(entry));
  {
    // Opening for both reading and writing keeps the contents; writing alone would empty the file.
    // Two bytes in the middle are overwritten, so the file keeps its size and the damage shows
    // only in its contents.
    std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(fs::file_size(entry) / 2));
    f.put('\x5a').put('\xa5');
  }
  ASSERT_TRUE(mesh().build(geometry, settings));
  EXPECT_EQ(mesh().lastBuildSource(), NavBuildSource::Built);
}

TEST_F(NavTest, SceneSurfacesBuildTheMeshAndChangesRebuildIt) {
  wake();
  ASSERT_TRUE(mesh().hasMesh());
  EXPECT_EQ(mesh().lastBuildSource(), NavBuildSource::Built);
  const uint64_t version = mesh().version();
  step();
  // A step in which no surface changes must not rebuild the mesh.
  EXPECT_EQ(mesh().version(), version);

  // Without room B's floor nothing lies near its middle.
  world().find("Level/Box2")->setActive(false);
  NavPath path;
  // With a closed door the target still had mesh beneath it and the result was Partial. Here there
  // is none near the target, so the query fails and leaves the path empty.
  EXPECT_EQ(mesh().findPath(kWestOfInnerWall, kRoomB, path), NavPathStatus::Failed);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_FALSE(mesh().samplePosition(kRoomB, 1.0f));
}

}  // namespace
}  // namespace nw
