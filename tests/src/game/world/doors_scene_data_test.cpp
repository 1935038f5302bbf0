/*
 * Loads a small building from scene text and checks that the fields read from it reach the doors,
 * keys and managers, and that these then lock doors and place key models from them. SetUp
 * registers the component types and adds the named assets, the test loads the text, stores the
 * level and wakes the world, and only then looks at the result. That order matters, because the
 * loader needs the types and the managers do their placement from the loaded fields and the level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/register_audio.h"
#include "engine/content/scene_file.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/settings.h"
#include "src/common/settings_keys.h"
#include "src/game/level/game_manager.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"
#include "src/game/world/register_doors.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

// Doors, keys and their managers as a scene file gives them.
class DoorsSceneDataTest : public nw::test::WorldTest {
 protected:
  // The types must be known before a scene is loaded, since the text names its components by these
  // strings.
  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    registerAudioComponents("");
    registerPhysicsComponents();
    registerNavComponents();
    registerComponentType<GameManager>("GameManager");
    registerDoorAndKeyComponents();
    // The cache is emptied first, so the names used in the scene text lead to the assets added
    // below.
    Assets::clearCache();
    for (const char* name : {"open", "close", "locked", "unlock"})
      Assets::add(AudioClip::kAssetKind, AudioClip::create(name, std::vector<float>(10, 0.0f), 1, 1000));
    for (const char* name : {"KeyModel", "CardModel"}) {
      auto t = std::make_shared<Template>();
      t->name = name;
      // The root carries the model's name, which is how the test finds a placed copy below its key
      // spot.
      t->root = std::make_unique<SceneObject>(name);
      Assets::add(Template::kAssetKind, t);
    }
  }
};

TEST_F(DoorsSceneDataTest, FieldsReadFromTheSceneDriveThePlacement) {
  std::string error;
  // References are written as object paths and may point forward: the managers name Floor2 before
  // the text has described it, and one of the keys lists doors by the paths of their objects.
  ASSERT_TRUE(SceneFiles::loadSceneText(R"({"objects": [
    {"name": "Game", "components": [{"type": "GameManager"}]},
    {"name": "Doors", "components": [{"type": "DoorsManager", "door_open": "open", "door_close": "close",
       "locked_door": "locked", "unlock_door": "unlock", "floor2": "Floor2", "floor1": "Floor1", "floor0": "Floor0"}]},
    {"name": "Keys", "components": [{"type": "KeysManager", "floor2": "Floor2", "floor1": "Floor1",
       "floor0": "Floor0", "normalKeyModels": ["KeyModel"], "cardKeyModel": "CardModel"}]},
    {"name": "Floor2", "children": [
      {"name": "Hall", "tag": "Door", "components": [{"type": "BoxCollider", "isTrigger": true},
         {"type": "DoorScript", "doorNegative": "Floor2/Hall/Leaf", "doorway": "Floor2/Hall/Way"}],
       "children": [
         {"name": "Leaf", "components": [{"type": "AudioSource"}, {"type": "BoxCollider", "size": [1, 2, 0.1]}]},
         {"name": "Way", "components": [{"type": "NavDoorway"}]}]},
      {"name": "Ward", "tag": "Door", "components": [{"type": "DoorScript", "doorPositive": "Floor2/Ward/Leaf"}],
       "children": [{"name": "Leaf", "components": [{"type": "AudioSource"}]}]},
      {"name": "Exit", "tag": "Door", "components": [{"type": "DoorScript", "floorDoor": true,
         "doorNegative": "Floor2/Exit/Leaf"}],
       "children": [{"name": "Leaf", "components": [{"type": "AudioSource"}]}]},
      {"name": "Desk", "tag": "Key", "components": [{"type": "KeyScript"}]},
      {"name": "Safe", "tag": "Key", "components": [{"type": "KeyScript",
         "pathFromOperatingRoom": ["Floor2/Hall", "Floor2/Ward"]}]}]},
    {"name": "Floor1", "children": [
      {"name": "Stairs", "components": [{"type": "DoorScript", "gameDoor": true, "lockedForever": true}]}]},
    {"name": "Floor0"}
  ]})",
                                        "building.json", world().activeScene(), error))
      << error;
  Settings::setInt(keys::kLevel, 1);
  wake();
  step();

  auto* doors = DoorsManager::Instance();
  ASSERT_NE(doors, nullptr);
  // The order in the list is that of the scene: Hall, Ward, Exit.
  ASSERT_EQ(doors->doors2.size(), 3u);
  // Stairs has no "Door" tag, unlike the doors of floor 2, and is still listed.
  ASSERT_EQ(doors->doors1.size(), 1u);
  EXPECT_TRUE(doors->doors0.empty());
  EXPECT_EQ(doors->door_open->name, "open");
  DoorScript* hall = doors->doors2[0].get();
  DoorScript* ward = doors->doors2[1].get();
  DoorScript* exit = doors->doors2[2].get();
  EXPECT_EQ(hall->doorway.get(), world().find("Floor2/Hall/Way")->getComponent<NavDoorway>());
  EXPECT_FALSE(hall->doorway->isOpen());
  EXPECT_TRUE(doors->doors1[0]->gameDoor);
  EXPECT_TRUE(doors->doors1[0]->lockedForever) << "level 1 leaves floor 1 as the scene has it";

  auto* keysManager = KeysManager::Instance();
  ASSERT_NE(keysManager, nullptr);
  ASSERT_EQ(keysManager->keys2.size(), 2u);
  KeyScript* desk = keysManager->keys2[0].get();
  KeyScript* safe = keysManager->keys2[1].get();
  ASSERT_EQ(safe->pathFromOperatingRoom.size(), 2u);
  EXPECT_EQ(safe->pathFromOperatingRoom[1].get(), ward);
  // The locks form a chain that can be solved. Ward lies on the path to Safe, so its key is at
  // Desk, which lists no doors on its way; the key at Safe then opens Exit, the floor door. Hall
  // is on the same path but stays open.
  EXPECT_TRUE(ward->locked);
  EXPECT_EQ(ward->opensMe.get(), desk);
  EXPECT_TRUE(exit->locked);
  EXPECT_EQ(exit->opensMe.get(), safe);
  EXPECT_FALSE(hall->locked);
  // The ordinary key gets a model from normalKeyModels, while the one for the floor door gets
  // cardKeyModel.
  EXPECT_NE(world().find("Floor2/Desk/KeyModel"), nullptr);
  EXPECT_NE(world().find("Floor2/Safe/CardModel"), nullptr);
}

}  // namespace
}  // namespace nw::game
