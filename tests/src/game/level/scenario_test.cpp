/*
 * Plays the first level from start to finish on the real settings store and checks that the result
 * outlives the session. The fixture opens a store file on disk and installs a builder that loads
 * the walking scene for index 1. The test then closes the intro, holds the forward axis until the
 * game freezes, and reads the stored gold and levels. Last, it closes the store, resets the world
 * and loads the scene again, so the progress seen then comes from the file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/runner/engine_setup.h"
#include "engine/content/scene_file.h"
#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "src/game/level/game_manager.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

namespace fs = std::filesystem;

// The level's managers and HUD (the template the building uses) with a small walk of floor: the player closes
// the intro, walks ahead into the level-1 exit volume and completes the level.
class LevelScenario : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    runner::startEngine();
    Input::reset();
    Time::setTimeScale(1);
    // The process id in the name keeps test programs running at the same time from sharing one
    // store.
    store = fs::temp_directory_path() / ("nw-scenario-" + std::to_string(::getpid()) + ".db");
    fs::remove(store);
    ASSERT_TRUE(Settings::open(store.string()));
    world().setSceneCount(2);
    world().setSceneBuilder([](int index, Scene& into, std::string& error) {
      if (index != 1) {
        error = "only the building here";
        return false;
      }
      return SceneFiles::loadScene(NW_SOURCE_DIR "/tests/data/level1_walk.json", into, error);
    });
  }
  void TearDown() override {
    Input::reset();
    WorldTest::TearDown();
    Settings::close();
    fs::remove(store);
    // The store must be closed before its files go; removing a side file that does not exist is
    // harmless.
    fs::remove(store.string() + "-wal");
    fs::remove(store.string() + "-shm");
    Time::setTimeScale(1);
  }
  fs::path store;
};

TEST_F(LevelScenario, CloseTheIntroWalkToTheExitAndTheProgressIsKept) {
  Settings::setInt("Level", 1);
  std::string error;
  ASSERT_TRUE(world().loadSceneNow(1, &error)) << error;
  step(30);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the intro prompt holds the game";
  ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Input::setAxisOverride("Vertical", 1);
  SceneObject* player = world().find("Player");
  ASSERT_NE(player, nullptr);
  // Walks at most 480 steps and stops early once completion sets the time scale to 0, so a missed
  // exit fails below instead of looping for ever.
  for (int i = 0; i < 60 * 8 && Time::timeScale() != 0.0f; ++i) step();
  EXPECT_GT(player->transform().position().z, 10.0f) << "walked forward into the exit";
  EXPECT_EQ(Time::timeScale(), 0.0f) << "level complete freezes the game";
  EXPECT_TRUE(world().find("Level1End")) << "the end panel is up";
  EXPECT_EQ(Settings::getInt("Gold"), 700);
  EXPECT_EQ(Settings::getInt("MaxLevel"), 2);
  EXPECT_EQ(Settings::getInt("Level"), 2);

  // A second start reads the progress back from the file.
  Input::clearAxisOverride("Vertical");
  Settings::close();
  World::reset();
  ASSERT_TRUE(Settings::open(store.string()));
  world().beginScene("Test");
  Time::setTimeScale(1);
  ASSERT_TRUE(world().loadSceneNow(1, &error)) << error;
  step();
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->money(), 700);
  EXPECT_EQ(game->gameLevel, 2);
  EXPECT_TRUE(world().find("TLevel2")) << "the level-2 intro opens";
}

}  // namespace
}  // namespace nw::game
