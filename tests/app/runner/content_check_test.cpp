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

TEST(ContentCheck, TheBuildingPassesAndEveryFloorAndLevelIsSummed) {
  World::reset();
  std::ostringstream out;
  CheckOptions options;
  EXPECT_EQ(checkContent(options, out), 0) << out.str();
  for (const char* line : {"floor 2: ", "floor 1: ", "floor 0: ", "level 1: ", "level 2: ", "level 3: "})
    EXPECT_NE(out.str().find(line), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(" key placements, every one can be won and needs every lock it sets"),
            std::string::npos);
  EXPECT_EQ(out.str().find("FAIL"), std::string::npos);
  World::reset();
}

/// Reads a plan, lets `change` edit its text, writes it back.
void editPlan(const fs::path& file, const std::function<void(std::string&)>& change) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string plan = text.str();
  change(plan);
  std::ofstream(file) << plan;
}

/// Sets the cell at `col`, `row` of a plan's text, which must hold `was`.
void setCell(std::string& plan, int col, int row, char was, char now) {
  size_t at = 0;
  for (int r = 0; r < row; ++r) at = plan.find('\n', at) + 1;
  at += static_cast<size_t>(col);
  ASSERT_EQ(plan.at(at), was) << "column " << col << ", row " << row;
  plan[at] = now;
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
         // The landing behind the exit door: a card key placed there locks the door it lies behind.
         editPlan(plans / "floor2.txt", [](std::string& plan) { setCell(plan, 26, 8, '1', 'k'); });
       },
       "FAIL Level1Complete: level 1 cannot be won (in "},
      {"level 2's exit moved into floor 2's start corridor",
       [](const fs::path& plans) {
         editPlan(plans / "floor1.txt", [](std::string& plan) {
           for (int row : {7, 8})
             for (int col : {30, 31, 32}) setCell(plan, col, row, '2', '.');
         });
         editPlan(plans / "floor2.txt", [](std::string& plan) {
           for (int col : {4, 5, 6}) setCell(plan, col, 7, '.', '2');
         });
       },
       "floor2/door2_23_7: level 2 can be won with this door shut"},
      {"a second door into a card room",
       [](const fs::path& plans) {
         // From the room of key2_9_1 into the card room of key2_13_4, which has a door of its own.
         editPlan(plans / "floor2.txt", [](std::string& plan) { setCell(plan, 12, 2, '#', 'd'); });
       },
       "level 1: the card key at key2_13_4 can be reached with its inner door"},
      {"the special door moved off the main entrance",
       [](const fs::path& plans) {
         // From the main entrance (column 17) to the door of the room beside it.
         editPlan(plans / "floor1.json", [](std::string& sidecar) {
           const size_t at = sidecar.find(R"("17,9")");
           ASSERT_NE(at, std::string::npos);
           sidecar.replace(at, 6, R"("24,9")");
         });
       },
       "floor1/door1_24_9: level 3 can be won with this door shut"},
      {"a second door into the main entrance's room",
       [](const fs::path& plans) {
         editPlan(plans / "floor1.txt", [](std::string& plan) { setCell(plan, 22, 12, '#', 'd'); });
       },
       "floor1/door1_17_9: level 2: the main entrance is locked for good, yet the rooms behind it can be "
       "reached"},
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
    EXPECT_GT(checkContent(options, out), 0);
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    World::reset();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace nw::runner
