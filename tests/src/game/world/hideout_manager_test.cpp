/*
 * Checks that the hideout manager gathers the colliders under its floor roots into one list per
 * floor when it wakes, and that a scene file can wire up the hideout components. The first test
 * makes a building by hand and compares the lists by object name. The second loads a building from
 * scene text and looks at the references the loader resolved. The manager is reached through a
 * singleton, which SetUp clears before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/scene_file.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "src/common/instance.h"
#include "src/game/world/door_script.h"
#include "src/game/world/hideout_manager.h"
#include "src/game/world/hideout_point.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/register_hideouts.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

class HideoutManagerTest : public nw::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The instance is static state shared by the tests of one process; without this a manager from
    // an earlier test could still answer Instance().
    Singleton<HideoutManager>::clear();
  }

  // Several colliders on one object let a test tell a list of colliders from a list of objects.
  SceneObject* volume(const std::string& name, SceneObject* parent, int colliders = 1) {
    SceneObject* o = make(name, parent);
    for (int i = 0; i < colliders; ++i) o->addComponent<BoxCollider>()->isTrigger = true;
    return o;
  }

  // Keeps order and duplicates, so one comparison checks both sequence and count. A reference that
  // no longer resolves shows as "(gone)" instead of being dereferenced.
  static std::vector<std::string> names(const std::vector<Ref<Transform>>& list) {
    std::vector<std::string> out;
    for (const Ref<Transform>& t : list) out.push_back(t ? t->gameObject().name() : "(gone)");
    return out;
  }
};

TEST_F(HideoutManagerTest, EachFloorListsEveryActiveColliderUnderItsRootDepthFirstOnce) {
  SceneObject* floor2 = volume("Floor2", nullptr);  // the root's own collider counts
  // Has no collider and so no entry, but the walk must still pass through it to reach Front.
  SceneObject* wardrobe = make("Wardrobe", floor2);
  SceneObject* front = volume("Front", wardrobe);
  volume("Inner", front);
  SceneObject* locker = volume("Locker", floor2);
  locker->setActive(false);
  volume("Bed", floor2, 2);  // two colliders, two entries
  SceneObject* floor1 = make("Floor1");
  volume("Cupboard", make("Room", floor1));
  make("Floor0");  // no hideouts

  auto* manager = make("Hideouts")->addComponent<HideoutManager>();
  manager->floor2 = &floor2->transform();
  manager->floor1 = &floor1->transform();
  wake();

  using Names = std::vector<std::string>;
  // A parent comes before its children and a branch is finished before the next sibling: Inner
  // follows Front, and Bed comes after both.
  const Names floor2List{"Floor2", "Front", "Inner", "Bed", "Bed"};
  EXPECT_EQ(names(manager->hideouts2), floor2List);
  EXPECT_EQ(names(manager->hideouts1), Names{"Cupboard"});
  EXPECT_TRUE(manager->hideouts0.empty()) << "a floor without a root has no hideouts";
  EXPECT_EQ(HideoutManager::Instance(), manager);

  // Both would qualify now, so an unchanged list shows that neither an activation nor a new object
  // starts another walk.
  locker->setActive(true);
  volume("Late", floor2);
  step();
  EXPECT_EQ(names(manager->hideouts2), floor2List) << "collected once, when the manager woke";
}

TEST_F(HideoutManagerTest, ScenesGiveTheHideoutItsRoutesLeafAndNearestDoor) {
  // The component types named in the text must be registered before it is loaded.
  registerPhysicsComponents();
  registerComponentType<DoorScript>("DoorScript");
  registerHideoutComponents();
  std::string error;
  ASSERT_TRUE(SceneFiles::loadSceneText(R"({"objects": [
    {"name": "Hideouts", "components": [{"type": "HideoutManager", "floor2": "Floor2"}]},
    {"name": "Floor2", "children": [
      {"name": "Door", "components": [{"type": "DoorScript"}]},
      {"name": "Wardrobe", "components": [{"type": "HideoutScript", "routeIn": "Floor2/Wardrobe/In",
         "routeOut": "Floor2/Wardrobe/Out", "routeOutAlt": "Floor2/Wardrobe/OutAlt", "nearestDoor": "Floor2/Door"}],
       "children": [
        {"name": "Volume", "tag": "Hideout", "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Leaf"},
        {"name": "In", "children": [{"name": "Seat", "components": [{"type": "HideoutPoint", "timeToPos": 0.75,
           "hasCorrespondingDoor": true, "correspondingDoor": "Floor2/Wardrobe/Leaf", "isPositiveTurn": true,
           "isOpening": true, "limitOpenRotation": 80}]}]},
        {"name": "Out", "children": [{"name": "Front", "components": [{"type": "HideoutPoint"}]}]},
        {"name": "OutAlt", "children": [{"name": "Side", "components": [{"type": "HideoutPoint"}]}]}]}]}
  ]})",
                                        "building.json", world().activeScene(), error))
      << error;
  wake();

  auto* hideout = world().find("Floor2/Wardrobe")->getComponent<HideoutScript>();
  ASSERT_NE(hideout, nullptr);
  // The text gives every reference as a path from the scene root; the field decides whether it
  // resolves to a component, as here, or to a transform, as for the routes and the leaf.
  EXPECT_EQ(hideout->nearestDoor.get(), world().find("Floor2/Door")->getComponent<DoorScript>());
  EXPECT_EQ(hideout->routeOutAlt.get(), &world().find("Floor2/Wardrobe/OutAlt")->transform());
  auto* seat = world().find("Floor2/Wardrobe/In/Seat")->getComponent<HideoutPoint>();
  EXPECT_EQ(seat->timeToPos, 0.75f);
  EXPECT_EQ(seat->correspondingDoor.get(), &world().find("Floor2/Wardrobe/Leaf")->transform());
  EXPECT_TRUE(seat->hasCorrespondingDoor && seat->isPositiveTurn && seat->isOpening);
  EXPECT_EQ(seat->limitOpenRotation, 80.0f);
  ASSERT_NE(HideoutManager::Instance(), nullptr);
  // Volume holds the one collider under Floor2, so the door, the leaf and the waypoints add
  // nothing.
  EXPECT_EQ(names(HideoutManager::Instance()->hideouts2), std::vector<std::string>{"Volume"});
}

}  // namespace
}  // namespace nw::game
