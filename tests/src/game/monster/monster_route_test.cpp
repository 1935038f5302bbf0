#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_surface.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/hideout_manager.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"
#include "tests/src/game/monster/monster_fixture.h"

namespace nw::game::test {
namespace {

/// Three floors side by side on the flat mesh, each with doors A and B (and floor 2 also C and D), key
/// spots and hideouts:
///   floor 2: K1 behind A; K2 behind B then A (A anywhere on its path); K3 behind B; K4 behind C;
///            H1 nearest A; H2 nearest B; nothing behind D.
///   floors 1 and 0: door A, key K1 behind it, hideout H1 nearest it.
class MonsterRouteTest : public MonsterTest {
 protected:
  std::map<std::string, Transform*> points;

  void SetUp() override {
    MonsterTest::SetUp();
    SceneObject* managers = make("Managers");
    auto* doors = managers->addComponent<DoorsManager>();
    auto* keys = managers->addComponent<KeysManager>();
    auto* hideouts = managers->addComponent<HideoutManager>();
    for (int f = 2; f >= 0; --f) {
      SceneObject* root = make("floor" + std::to_string(f));
      Ref<Transform>& doorRoot = f == 2 ? doors->floor2 : f == 1 ? doors->floor1 : doors->floor0;
      Ref<Transform>& keyRoot = f == 2 ? keys->floor2 : f == 1 ? keys->floor1 : keys->floor0;
      Ref<Transform>& hideRoot = f == 2 ? hideouts->floor2 : f == 1 ? hideouts->floor1 : hideouts->floor0;
      doorRoot = keyRoot = hideRoot = &root->transform();
      const float x0 = -20.0f + 14.0f * static_cast<float>(2 - f);
      const std::string p = std::to_string(f);
      auto at = [&](float dx, float z) { return Vec3{x0 + dx, 0, z}; };
      DoorScript* a = door(p + "A", root, at(0, 10));
      if (f == 2) {
        DoorScript* b = door(p + "B", root, at(2, 10));
        DoorScript* c = door(p + "C", root, at(4, 10));
        door(p + "D", root, at(6, 10));
        key(p + "K1", root, at(0, 14), {a});
        key(p + "K2", root, at(2, 14), {b, a});
        key(p + "K3", root, at(4, 14), {b});
        key(p + "K4", root, at(6, 14), {c});
        hide(p + "H1", root, at(0, 18), a);
        hide(p + "H2", root, at(2, 18), b);
      } else {
        key(p + "K1", root, at(0, 14), {a});
        hide(p + "H1", root, at(0, 18), a);
      }
    }
    vision->setEnabled(false);  // route choice only: the monster never sees the player
    eyes->farClipPlane = 0.2f;
  }
  DoorScript* door(const std::string& name, SceneObject* root, const Vec3& at) {
    SceneObject* o = make(name, root);
    o->transform().setPosition(at);
    points[name] = &o->transform();
    return o->addComponent<DoorScript>();
  }
  void key(const std::string& name, SceneObject* root, const Vec3& at, std::vector<DoorScript*> path) {
    SceneObject* o = make(name, root);
    o->transform().setPosition(at);
    points[name] = &o->transform();
    auto* k = o->addComponent<KeyScript>();
    for (DoorScript* d : path) k->pathFromOperatingRoom.emplace_back(d);
  }
  void hide(const std::string& name, SceneObject* root, const Vec3& at, DoorScript* nearest) {
    BoxCollider* v = volume("Hideout", at, {1, 1, 1}, root);
    v->gameObject().setName(name);
    points[name] = &v->transform();
    v->gameObject().addComponent<HideoutScript>()->nearestDoor = nearest;
  }
  /// Wakes the scene and switches the brain on (it finds its agent and chooses a first route).
  void awaken() {
    wake();
    mind->setEnabled(true);
  }
  DoorScript* doorNamed(const std::string& name) { return points.at(name)->getComponent<DoorScript>(); }
  /// The route point the agent is heading for, by its place on the mesh.
  std::string target() const {
    for (const auto& [name, t] : points) {
      const Vec3 d = monsterAgent->destination() - t->position();
      if (std::abs(d.x) < 0.2f && std::abs(d.z) < 0.2f) return name;
    }
    return "";
  }
  std::vector<std::string> routeNames() const {
    std::vector<std::string> out;
    for (const Ref<Transform>& t : mind->allThePossibleRoutePoints) out.push_back(t->gameObject().name());
    return out;
  }
  /// The target of one route choice with `door` (or none) as the particular door; each choice leaves the
  /// door cleared and both timers armed.
  std::string pick(const char* door) {
    if (door) mind->particularDoorForNewRoute = doorNamed(door);
    mind->currentActionTimer = mind->constantLookUpTimer = -1;
    mind->MakeNewRoute();
    EXPECT_EQ(mind->particularDoorForNewRoute.get(), nullptr);
    EXPECT_FLOAT_EQ(mind->currentActionTimer, mind->newRouteSwitchPeriod);
    EXPECT_FLOAT_EQ(mind->constantLookUpTimer, MonsterMind::lookUpPeriod);
    EXPECT_FLOAT_EQ(monsterAgent->speed, mind->patrolSpeed);
    return target();
  }
};

TEST_F(MonsterRouteTest, RoutePointsAreTheDoorsKeysAndHideoutsOfItsFloorOrOfEveryFloorWhenTraversing) {
  const std::vector<std::string> floor2 = {"2A", "2B", "2C", "2D", "2K1", "2K2", "2K3", "2K4", "2H1", "2H2"};
  const std::vector<std::string> floor1 = {"1A", "1K1", "1H1"};
  const std::vector<std::string> floor0 = {"0A", "0K1", "0H1"};
  std::vector<std::string> all = floor2;
  all.insert(all.end(), floor1.begin(), floor1.end());
  all.insert(all.end(), floor0.begin(), floor0.end());
  struct Case {
    bool traversing;
    int mainFloor;
    std::vector<std::string> expected;
  };
  const Case cases[] = {{false, 2, floor2}, {false, 1, floor1}, {false, 0, floor0}, {false, 3, {}},
                        {false, -1, {}},    {true, 1, all},     {true, 7, all}};
  awaken();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.traversing) + " floor " + std::to_string(c.mainFloor));
    mind->myMainFloor = c.mainFloor;
    mind->GetAllRoutePoints(c.traversing);
    EXPECT_EQ(routeNames(), c.expected);
  }
}

TEST_F(MonsterRouteTest, EnablingAtLevelThreeTraversesEveryFloorAndAtOtherLevelsKeepsToTheMainFloor) {
  SceneObject* game = make("Game");
  auto* gm = game->addComponent<GameManager>();
  wake();
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    gm->gameLevel = level;
    mind->myMainFloor = 1;
    mind->setEnabled(true);
    EXPECT_EQ(mind->allThePossibleRoutePoints.size(), level == 3 ? 16u : 3u);
    mind->setEnabled(false);
  }
}

TEST_F(MonsterRouteTest, BehindADoorTheRouteTakesItsKeySpotsAndHideoutsNeverADoor) {
  awaken();
  mind->myMainFloor = 2;
  mind->GetAllRoutePoints(false);
  struct Case {
    const char* door;  // null: no particular door
    bool nurseSearching;
    std::set<std::string> allowed;
  };
  const Case cases[] = {
      {nullptr, false, {"2A", "2B", "2C", "2D", "2K1", "2K2", "2K3", "2K4", "2H1", "2H2"}},
      {"2A", false, {"2K1", "2K2", "2H1"}},
      {"2B", false, {"2K2", "2K3", "2H2"}},
      {"2C", false, {"2K4"}},
      // Nothing behind D: the whole list.
      {"2D", false, {"2A", "2B", "2C", "2D", "2K1", "2K2", "2K3", "2K4", "2H1", "2H2"}},
      // The nurse's room search takes the room's hideouts, or a key spot when it has none.
      {"2A", true, {"2H1"}},
      {"2B", true, {"2H2"}},
      {"2C", true, {"2K4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.door ? c.door : "no door") + (c.nurseSearching ? ", nurse" : ""));
    mind->iAmNurse = c.nurseSearching;
    std::set<std::string> seen;
    for (int seed = 1; seed <= 80; ++seed) {
      Random::seed(static_cast<uint64_t>(seed));
      if (c.nurseSearching) mind->nurseStates = {false, true, false, false, false};
      const std::string chosen = pick(c.door);
      seen.insert(chosen);
      if (c.nurseSearching) {
        EXPECT_EQ(mind->realHideoutInsideThisRoom.get(), points.at(chosen));
        EXPECT_TRUE(mind->nurseStates[1]) << "no reset while the room holds a hideout or a key spot";
      }
    }
    EXPECT_EQ(seen, c.allowed);
  }
}

TEST_F(MonsterRouteTest, ANurseSearchingARoomWithNothingBehindItsDoorIsResetAndGoesAnywhere) {
  awaken();
  mind->GetAllRoutePoints(false);
  mind->iAmNurse = true;
  mind->nurseStates = {true, true, false, false, false};
  LogCapture log;
  mind->particularDoorForNewRoute = doorNamed("2D");
  mind->MakeNewRoute();
  EXPECT_EQ(log.count("выбираем точку за дверью"), 1);
  EXPECT_EQ(log.count("сброс медсестры, причина: в помещении нет укрытий"), 1);
  EXPECT_EQ(mind->nurseStates, (std::array<bool, 5>{}));
  EXPECT_NE(target(), "");
  EXPECT_EQ(mind->realHideoutInsideThisRoom.get(), nullptr) << "the random route remembers nothing";
}

TEST_F(MonsterRouteTest, TheNurseArmsItsCountdownOnceAndComingBackGoesStraightToTheRememberedHideout) {
  awaken();
  mind->GetAllRoutePoints(false);
  mind->iAmNurse = true;
  mind->nurseStates = {true, true, true, false, false};
  mind->realHideoutInsideThisRoom = points.at("2H2");
  mind->MakeNewRoute();
  EXPECT_TRUE(mind->nurseStates[3]);
  EXPECT_FLOAT_EQ(mind->tenSecondsTimer, MonsterMind::kNurseReturnTime);
  mind->tenSecondsTimer = 3;
  mind->MakeNewRoute();
  EXPECT_FLOAT_EQ(mind->tenSecondsTimer, 3) << "armed once";

  mind->nurseStates[4] = true;
  mind->particularDoorForNewRoute = doorNamed("2A");
  mind->currentActionTimer = mind->constantLookUpTimer = -1;
  mind->MakeNewRoute();
  EXPECT_EQ(target(), "2H2");
  EXPECT_EQ(mind->particularDoorForNewRoute.get(), doorNamed("2A")) << "kept for later";
  EXPECT_FLOAT_EQ(mind->currentActionTimer, mind->newRouteSwitchPeriod);
  EXPECT_FLOAT_EQ(mind->constantLookUpTimer, MonsterMind::lookUpPeriod);
}

TEST_F(MonsterRouteTest, WithNoRoutePointsTheMonsterKeepsItsDestinationAndStillArmsBothTimers) {
  mind->myMainFloor = 5;
  awaken();
  mind->GetAllRoutePoints(false);
  ASSERT_TRUE(mind->allThePossibleRoutePoints.empty());
  ASSERT_TRUE(monsterAgent->setDestination(points.at("2K3")->position()));
  mind->currentActionTimer = mind->constantLookUpTimer = -1;
  mind->MakeNewRoute();
  EXPECT_EQ(target(), "2K3");
  EXPECT_FLOAT_EQ(mind->currentActionTimer, mind->newRouteSwitchPeriod);
  EXPECT_FLOAT_EQ(mind->constantLookUpTimer, MonsterMind::lookUpPeriod);
}

/// Two rooms north of the monster, side by side (x -10..0 and 0..10, z 2..8), each entered through a closed
/// door in their south wall (at x -4 and 4), each with one route point inside. The monster walks as the
/// template's does: its paths lead through closed doors.
class MonsterReachableRouteTest : public MonsterTest {
 protected:
  DoorScript* left = nullptr;
  DoorScript* right = nullptr;
  Transform* inLeft = nullptr;
  Transform* inRight = nullptr;

  void SetUp() override {
    MonsterTest::SetUp();
    struct Wall {
      Vec3 at, size;
    };
    const Wall walls[] = {
        {{-7.3f, 1.25f, 2}, {5.4f, 2.5f, 0.2f}}, {{0, 1.25f, 2}, {6.8f, 2.5f, 0.2f}},
        {{7.3f, 1.25f, 2}, {5.4f, 2.5f, 0.2f}},  {{0, 1.25f, 8}, {20.2f, 2.5f, 0.2f}},
        {{-10, 1.25f, 5}, {0.2f, 2.5f, 6.2f}},   {{0, 1.25f, 5}, {0.2f, 2.5f, 6.2f}},
        {{10, 1.25f, 5}, {0.2f, 2.5f, 6.2f}},
    };
    for (const Wall& w : walls) {
      SceneObject* o = make("RoomWall");
      o->transform().setPosition(w.at);
      auto* s = o->addComponent<NavSurface>();
      s->kind = NavGeometryKind::Blocker;
      s->size = w.size;
    }
    left = roomDoor("LeftDoor", -4);
    right = roomDoor("RightDoor", 4);
    inLeft = &make("InLeft")->transform();
    inLeft->setPosition({-6, 0, 5});
    inRight = &make("InRight")->transform();
    inRight->setPosition({6, 0, 5});
    monsterAgent->doorRule = NavDoorRule::CutAtClosed;
    vision->setEnabled(false);
    eyes->farClipPlane = 0.2f;
    wake();
    mind->setEnabled(true);
    mind->allThePossibleRoutePoints = {inLeft, inRight};
  }
  DoorScript* roomDoor(const std::string& name, float x) {
    SceneObject* o = make(name);
    o->transform().setPosition({x, 0, 2});
    auto* doorway = o->addComponent<NavDoorway>();
    doorway->center = {0, 0.5f, 0};
    doorway->size = {1.2f, 2, 1.2f};
    return o->addComponent<DoorScript>();
  }
  /// The room of the route chosen with `seed`: the path is cut at that room's closed door.
  std::string pick(uint64_t seed, bool leftLocked, bool rightLocked) {
    left->locked = leftLocked;
    right->lockedForever = rightLocked;
    step();  // the doors bring their doorways' lock flags up to date
    Random::seed(seed);
    mind->MakeNewRoute();
    const NavDoorway* cut = monsterAgent->cutAt();
    return cut == left->doorway.get() ? "left" : cut == right->doorway.get() ? "right" : "none";
  }
};

TEST_F(MonsterReachableRouteTest, TheRandomRouteSkipsPointsBehindLockedDoorsUnlessNothingElseIsLeft) {
  ASSERT_TRUE(NavMesh::get().hasMesh());
  ASSERT_GT(left->doorway->polygonCount(), 0);
  ASSERT_GT(right->doorway->polygonCount(), 0);
  std::set<std::string> unlockedChoices;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Both doors closed, neither locked: both rooms are reached through their doors, the choice is the
    // plain random one.
    const std::string plain = pick(seed, false, false);
    ASSERT_NE(plain, "none");
    unlockedChoices.insert(plain);
    EXPECT_EQ(pick(seed, true, false), "right") << "the left room lies behind a locked door";
    EXPECT_EQ(pick(seed, false, true), "left") << "the right room lies behind a door locked for good";
    EXPECT_EQ(pick(seed, true, true), plain) << "nothing reachable: the plain choice";
  }
  EXPECT_EQ(unlockedChoices.size(), 2u) << "the seeds draw both rooms";
}

TEST_F(MonsterReachableRouteTest, OneReachablePointAmongManyLockedAwayIsAlwaysFound) {
  ASSERT_TRUE(NavMesh::get().hasMesh());
  // Forty points in the locked left room, as the other floors' points lie behind their exit doors at level
  // 3, and one in the right room: whatever the random order, the route leads into the right room.
  std::vector<Ref<Transform>> points;
  for (int i = 0; i < 40; ++i) {
    Transform* p = &make("LockedAway")->transform();
    p->setPosition({-9.0f + 0.2f * static_cast<float>(i), 0, 3.5f + 0.05f * static_cast<float>(i)});
    points.emplace_back(p);
  }
  points.emplace_back(inRight);
  mind->allThePossibleRoutePoints = points;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(pick(seed, true, false), "right");
  }
}

TEST_F(MonsterReachableRouteTest, TheRandomRouteSkipsTheDoorItGaveUpOpeningAndThePlaceItStandsAt) {
  ASSERT_TRUE(NavMesh::get().hasMesh());
  Transform* here = &make("Here")->transform();
  here->setPosition(kMonsterAt + Vec3{0.5f, 0, 0});
  mind->allThePossibleRoutePoints = {here, inLeft, inRight};
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    mind->doorWhichJustTriedToOpenWhilePatroling = nullptr;
    EXPECT_NE(pick(seed, false, false), "none") << "the point it stands at is no route";
    // Its chance to open the left door was drawn and failed: it will not try that door again, so to its
    // routes the door is locked.
    mind->doorWhichJustTriedToOpenWhilePatroling = left;
    EXPECT_EQ(pick(seed, false, false), "right");
    mind->doorWhichJustTriedToOpenWhilePatroling = right;
    EXPECT_EQ(pick(seed, false, false), "left");
  }
}

}  // namespace
}  // namespace nw::game::test
