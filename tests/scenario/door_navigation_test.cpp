// The shipped building's doors on the navigation mesh: a closed door stops the player and ends a monster's
// path in front of it, inside the door's volumes of that side, whichever side it comes from; an open door
// lets both through.

#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "scenario/building_scenario.h"
#include "src/common/scene_tags.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"

namespace nw::scenario {
namespace {

using game::DoorScript;

/// Where a monster's trigger volume sits over its point on the mesh (its middle, at about waist height).
constexpr float kTriggerHeight = 1.0f;

SceneObject* taggedChild(SceneObject& o, const char* tag) {
  for (const auto& c : o.children()) {
    if (c->compareTag(tag)) return c.get();
    if (SceneObject* f = taggedChild(*c, tag)) return f;
  }
  return nullptr;
}

/// Whether `p` lies inside the trigger box on `o`.
bool insideVolume(const SceneObject& o, const Vec3& p) {
  const BoxCollider* box = o.getComponent<BoxCollider>();
  if (!box) return false;
  const Vec3 local = o.transform().inverseTransformPoint(p) - box->center;
  return std::fabs(local.x) <= box->size.x * 0.5f && std::fabs(local.y) <= box->size.y * 0.5f &&
         std::fabs(local.z) <= box->size.z * 0.5f;
}

/// One door with its two sides.
struct DoorSides {
  DoorScript* door;
  SceneObject* in;
  SceneObject* out;
};

class DoorNavigationScenario : public BuildingScenario {
 protected:
  void startLevel(int level) {
    loadBuilding(level);
    ASSERT_TRUE(
        UI::clickButtonOn(level == 1 ? "TStartGameClose" : "TLevel" + std::to_string(level) + "Close"));
    play(0.2f);
    game::DoorsManager* manager = game::DoorsManager::Instance();
    ASSERT_NE(manager, nullptr);
    for (const auto* list : {&manager->doors2, &manager->doors1, &manager->doors0})
      for (const auto& d : *list) {
        ASSERT_TRUE(d);
        SceneObject& o = d->gameObject();
        doors.push_back({d.get(), taggedChild(o, game::tags::kDoorIn), taggedChild(o, game::tags::kDoorOut)});
        ASSERT_NE(doors.back().in, nullptr) << o.path();
        ASSERT_NE(doors.back().out, nullptr) << o.path();
        ASSERT_NE(d->doorway.get(), nullptr) << o.path();
      }
    ASSERT_FALSE(doors.empty());
  }

  /// A point on the mesh a little beyond the middle of the inner volume `side`, away from the door.
  Vec3 approach(const DoorScript& door, const SceneObject& side) {
    const Vec3 c = door.transform().position();
    const Vec3 s = side.transform().position();
    const Vec3 away = Vec3{s.x - c.x, 0, s.z - c.z}.normalized();
    for (float extra : {0.4f, 0.2f, 0.0f})
      if (auto hit = NavMesh::get().samplePosition({s.x + away.x * extra, c.y, s.z + away.z * extra}, 0.3f))
        return hit->position;
    ADD_FAILURE() << side.path() << ": no mesh in front of the door";
    return s;
  }

  /// Checks that a monster at `at` (its point on the mesh) stands in the door's "Door" volume and the inner
  /// volume `side`, not the one across the door.
  void expectAtTheDoor(const DoorSides& d, const SceneObject& side, const SceneObject& across,
                       const Vec3& at) {
    const Vec3 trigger = at + Vec3{0, kTriggerHeight, 0};
    EXPECT_TRUE(insideVolume(d.door->gameObject(), trigger)) << "outside the \"Door\" volume";
    EXPECT_TRUE(insideVolume(side, trigger)) << "outside " << side.tag();
    EXPECT_FALSE(insideVolume(across, trigger)) << "inside " << across.tag() << " across the door";
  }

  std::vector<DoorSides> doors;
};

TEST_F(DoorNavigationScenario, EveryClosedDoorStopsThePlayerAndCutsAMonstersPathInsideItsVolumesOfThatSide) {
  startLevel(3);
  NavMesh& mesh = NavMesh::get();
  for (const DoorSides& d : doors) {
    SCOPED_TRACE(d.door->gameObject().path());
    ASSERT_FALSE(d.door->isOpened);
    ASSERT_FALSE(d.door->doorway->isOpen());
    ASSERT_GT(d.door->doorway->polygonCount(), 0);
    for (bool fromOutside : {true, false}) {
      SCOPED_TRACE(fromOutside ? "from the corridor" : "from the room");
      const SceneObject& side = fromOutside ? *d.out : *d.in;
      const SceneObject& across = fromOutside ? *d.in : *d.out;
      const Vec3 from = approach(*d.door, side);
      const Vec3 behind = approach(*d.door, across);
      NavPath path;
      EXPECT_NE(mesh.findPath(from, behind, path), NavPathStatus::Complete) << "the player passed";
      NavDoorway* cut = nullptr;
      ASSERT_EQ(mesh.findPath(from, behind, path, NavDoorRule::CutAtClosed, &cut), NavPathStatus::Cut);
      EXPECT_EQ(cut, d.door->doorway.get());
      expectAtTheDoor(d, side, across, path.corners.back());
    }
  }

  // Opened by the script, every doorway clears once the leaves pass 60 degrees: both walkers go through.
  for (const DoorSides& d : doors) d.door->Trigger();
  play(1.0f);
  for (const DoorSides& d : doors) {
    SCOPED_TRACE(d.door->gameObject().path());
    ASSERT_TRUE(d.door->doorway->isOpen());
    const Vec3 from = approach(*d.door, *d.out);
    const Vec3 behind = approach(*d.door, *d.in);
    NavPath path;
    EXPECT_EQ(mesh.findPath(from, behind, path), NavPathStatus::Complete);
    EXPECT_EQ(mesh.findPath(behind, from, path, NavDoorRule::CutAtClosed), NavPathStatus::Complete);
  }
}

TEST_F(DoorNavigationScenario, AMonsterWalksUpToAShutDoorFromEitherSideAndThroughItOnceItIsOpen) {
  startLevel(1);
  // A door that nothing locks at this level.
  const DoorSides* pick = nullptr;
  for (const DoorSides& d : doors)
    if (!d.door->locked && !d.door->lockedForever) {
      pick = &d;
      break;
    }
  ASSERT_NE(pick, nullptr);
  const DoorSides& d = *pick;
  DoorScript& door = *d.door;
  SCOPED_TRACE(door.gameObject().path());

  SceneObject* monster = world().createObject("Walker");
  monster->transform().setPosition(approach(door, *d.in));
  auto* agent = monster->addComponent<NavAgent>();
  agent->doorRule = NavDoorRule::CutAtClosed;
  agent->speed = 1.5f;
  for (bool fromInside : {true, false}) {
    SCOPED_TRACE(fromInside ? "shut in the room" : "in the corridor");
    const SceneObject& side = fromInside ? *d.in : *d.out;
    const SceneObject& across = fromInside ? *d.out : *d.in;
    // The door is opened and shut again before the walker sets off.
    ASSERT_TRUE(door.BotTrigger(true));
    play(1.0f);
    ASSERT_TRUE(door.BotTrigger(false));
    play(1.0f);
    ASSERT_FALSE(door.doorway->isOpen());

    ASSERT_TRUE(agent->warp(approach(door, side)));
    const Vec3 behind = approach(door, across);
    ASSERT_TRUE(agent->setDestination(behind));
    play(3.0f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Cut);
    EXPECT_EQ(agent->cutAt(), door.doorway.get());
    expectAtTheDoor(d, side, across, agent->transform().position());

    // The monster opens it; asked again, its path leads through.
    ASSERT_TRUE(door.BotTrigger(true));
    play(1.0f);
    ASSERT_TRUE(agent->setDestination(behind));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    play(3.0f);
    EXPECT_LT(distance(agent->transform().position(), behind), 0.1f);
  }
}

}  // namespace
}  // namespace nw::scenario
