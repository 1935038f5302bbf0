#pragma once
// The shipped game as a player meets it: the real build list (the menu and the building with their
// templates), a settings store of its own, and a recording stand-in for the phone's activity. Nothing here
// builds content: what a test proves is what a player gets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/runner/engine_setup.h"
#include "app/runner/headless.h"
#include "engine/content/scene_file.h"
#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/desktop_activity.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/settings.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/web_request.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "src/ads/framework/zur_cloud.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/common/settings_keys.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace nw::scenario {

class BuildingScenario : public nw::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    runner::startEngine();
    Input::reset();
    Time::setTimeScale(1);
    // One data directory for the whole test binary keeps the building's navigation cache between tests; each
    // test has a settings store of its own.
    DataPaths::setCurrent(sharedDataDir().path());
    ASSERT_TRUE(Settings::open(store.file("settings.db")));
    activity = std::make_shared<DesktopActivity>(activitySettings());
    PlatformServices::setActivity(activity);
    SceneFiles::useBuildList(runner::gameScenes());
    // The ad parameters outlive scenes in class-level state; each test starts as a fresh game does.
    game::ZURCloud::resetForTests();
    game::ZURHZinit::resetTable();
  }
  void TearDown() override {
    Input::reset();
    WebRequests::abortAll();
    WorldTest::TearDown();
    std::filesystem::remove(sharedDataDir().file("sheet_service.json"));
    game::ZURCloud::resetForTests();
    game::ZURHZinit::resetTable();
    Settings::close();
    PlatformServices::reset();
    Time::setTimeScale(1);
  }

  /// Points the game at a sheet service (the data directory's sheet_service.json, read when a scene's first
  /// fetch makes the reader's connector) until the test ends; without it nothing is fetched.
  void useSheetService(const std::string& endpoint, const std::string& password) {
    sharedDataDir().write("sheet_service.json",
                          "{\"endpoint\": \"" + endpoint + "\", \"password\": \"" + password + "\"}");
  }

  /// What the activity stand-in answers; a test may override it before SetUp runs.
  virtual DesktopActivitySettings activitySettings() const { return {}; }

  /// Stores `level` as the menu would and loads the building.
  void loadBuilding(int level) {
    Settings::setInt(game::keys::kLevel, level);
    std::string error;
    ASSERT_TRUE(world().loadSceneNow(1, &error)) << error;
    step();
  }
  /// Frames of 1/60 s until `seconds` have passed.
  void play(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  /// A copy of the shipped template `name` (templates/NAME.json) in the running scene, standing at `feet`
  /// (put on the navigation mesh when it walks on it) turned to `yaw` degrees.
  SceneObject* spawn(const std::string& name, const Vec3& feet, float yaw) {
    std::string error;
    std::unique_ptr<SceneObject> original = SceneFiles::loadTemplate("templates/" + name + ".json", error);
    EXPECT_TRUE(original) << error;
    if (!original) return nullptr;
    original->transform().setPosition(feet);
    original->transform().setEulerAngles({0, yaw, 0});
    SceneObject* made = world().instantiate(*original);
    if (auto* agent = made->getComponent<NavAgent>()) {
      EXPECT_TRUE(agent->warp(feet)) << name;
    }
    return made;
  }

  SceneObject* find(const std::string& name) { return world().find(name); }
  /// Whether the object of that name is there and active in the scene.
  bool shown(const std::string& name) {
    SceneObject* o = find(name);
    return o && o->activeInHierarchy();
  }

  /// The player, set down on its feet at `feet` facing `yaw` degrees, as its agent would stand there.
  void placePlayer(const Vec3& feet, float yaw) {
    SceneObject* player = find("Player");
    ASSERT_NE(player, nullptr);
    if (auto* agent = player->getComponent<NavAgent>()) {
      ASSERT_TRUE(agent->warp(feet));
    }
    player->transform().setPosition(feet);
    player->transform().setEulerAngles({0, yaw, 0});
  }

  /// A finger put down at `from`, drawn to `to` over `seconds` and lifted.
  void drag(Vec2 from, Vec2 to, float seconds = 0.5f, int finger = 1) {
    Input::beginTouch(finger, from);
    step();
    const int frames = std::max(1, static_cast<int>(seconds * 60.0f));
    for (int i = 1; i <= frames; ++i) {
      Input::moveTouch(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      step();
    }
    Input::endTouch(finger);
    step();
  }

  /// The first object of that name, shown or hidden (depth-first, the persistent objects last).
  SceneObject* findAny(const std::string& name) {
    for (SceneObject* root : world().allRoots())
      if (SceneObject* o = findIn(*root, name)) return o;
    return nullptr;
  }

  /// A finger tap at the centre of the named object's rectangle, shown or hidden: down for one frame, then
  /// lifted, through the UI's pointer routing as a player's finger goes.
  void tapOn(const std::string& name) {
    SceneObject* o = findAny(name);
    ASSERT_NE(o, nullptr) << name;
    const RectTransform* rect = o->getComponent<RectTransform>();
    ASSERT_NE(rect, nullptr) << name;
    const Vec2 centre = rect->screenRect().center();
    Input::beginTouch(kTapFinger, centre);
    step();
    Input::endTouch(kTapFinger, centre);
    step();
  }

  /// Runs the shipped game as `nightward --headless` does (the same code), with this test's store as its
  /// data directory and `script` as its input script. What the test stored before is what the run finds;
  /// the run closes the settings when it ends, so read what it stored with storedAfterRun(). Returns the
  /// exit code; the run's messages are in `runMessages`.
  int runGame(runner::RunOptions options, const std::string& script) {
    options.dataDir = store.path();
    options.inputFile = store.write("script.txt", script);
    return runner::runHeadless(options, runMessages);
  }
  /// The store as the last run left it.
  std::unique_ptr<SettingsStore> storedAfterRun() {
    return SettingsStore::open(store.file("settings.db")).store;
  }

  static nw::test::TempDir& sharedDataDir() {
    static nw::test::TempDir dir;
    return dir;
  }

  nw::test::TempDir store;
  std::shared_ptr<DesktopActivity> activity;
  std::ostringstream runMessages;

 private:
  static constexpr int kTapFinger = 9;
  static SceneObject* findIn(SceneObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (const auto& child : o.children())
      if (SceneObject* f = findIn(*child, name)) return f;
    return nullptr;
  }
};

}  // namespace nw::scenario
