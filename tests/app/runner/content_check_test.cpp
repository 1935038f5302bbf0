#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/runner/content_check.h"
#include "engine/scene/world.h"

namespace nw::runner {
namespace {

namespace fs = std::filesystem;

TEST(ContentCheck, TheBuildingPassesAndEveryFloorIsSummed) {
  World::reset();
  std::ostringstream out;
  CheckOptions options;
  options.placementRuns = 300;
  EXPECT_EQ(checkContent(options, out), 0) << out.str();
  for (const char* floor : {"floor 2: ", "floor 1: ", "floor 0: "})
    EXPECT_NE(out.str().find(floor), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("FAIL"), std::string::npos);
  World::reset();
}

TEST(ContentCheck, BrokenContentFailsWithAMessageNamingTheProblem) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& plans)> breakIt;
    const char* expected;
    /// Overrides for the player's instance in the built scene, as a scene file writes them; null for none.
    const char* playerOverrides = nullptr;
  };
  const auto keepPlans = [](const fs::path&) {};
  const Case cases[] = {
      {"no exit door on floor 2",
       [](const fs::path& plans) {
         std::ofstream(plans / "floor2.json") << R"({ "elevation": 6, "originX": 0, "height": 3 })";
       },
       "FAIL DoorsManager: floor 2: no door with floorDoor"},
      {"a key spot beyond floor 2's exit door",
       [](const fs::path& plans) {
         std::ifstream in(plans / "floor2.txt");
         std::stringstream text;
         text << in.rdbuf();
         std::string plan = text.str();
         // The landing behind the exit door: a card key placed there locks the door it lies behind.
         const size_t row8 = plan.find("D1111", plan.find("D1111") + 1);
         plan[row8 + 3] = 'k';
         std::ofstream(plans / "floor2.txt") << plan;
       },
       "level 1 cannot be solved in "},
      {"a booster without a duration", keepPlans, "FAIL Player/Boosters: silent_timer_max is 0",
       R"({"Boosters:PlayerBoosters": {"silent_timer_max": 0}})"},
      {"the head's hit box beside the point a monster's sight aims at", keepPlans,
       "FAIL Player/SightTarget: the player's first renderer, which a monster's sight aims at, has its "
       "origin outside",
       R"({"SightTarget:BoxCollider": {"center": [0, 1, 0]}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("nw-plans-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "plans");
    for (const auto& e : fs::directory_iterator(NW_SOURCE_DIR "/content/building"))
      fs::copy_file(e.path(), dir / "plans" / e.path().filename());
    c.breakIt(dir / "plans");
    const std::string tool = std::string(NW_BINARY_DIR) + "/tools/nightward-building --plans " +
                             (dir / "plans").string() + " --out " + (dir / "out").string() + " > /dev/null";
    ASSERT_EQ(std::system(tool.c_str()), 0);
    if (c.playerOverrides) {
      const fs::path built = dir / "out" / "scenes" / "building.json";
      nlohmann::json scene = nlohmann::json::parse(std::ifstream(built));
      for (auto& o : scene["objects"])
        if (o.value("template", "") == "player") o["overrides"] = nlohmann::json::parse(c.playerOverrides);
      std::ofstream(built) << scene.dump(1);
    }

    World::reset();
    std::ostringstream out;
    CheckOptions options;
    options.scene = (dir / "out" / "scenes" / "building.json").string();
    options.placementRuns = 40;
    EXPECT_GT(checkContent(options, out), 0);
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    World::reset();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace nw::runner
