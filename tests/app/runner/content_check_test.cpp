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

/// The object of that name in a compiled building scene, searched depth first.
nlohmann::json* named(nlohmann::json& o, const std::string& name) {
  if (o.is_object() && o.value("name", "") == name) return &o;
  for (const char* list : {"objects", "children"})
    if (o.is_object() && o.contains(list))
      for (nlohmann::json& c : o[list])
        if (nlohmann::json* found = named(c, name)) return found;
  return nullptr;
}

/// A plan file with its one line `from` replaced by `to`.
void replaceRow(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  std::string plan = all.str();
  const size_t at = plan.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  plan.replace(at, from.size(), to);
  std::ofstream(file) << plan;
}

TEST(ContentCheck, BrokenPlansFailWithAMessageNamingTheProblem) {
  using Json = nlohmann::json;
  struct Case {
    const char* name;
    std::function<void(const fs::path& plans)> breakIt;
    const char* expected;
    /// What a hand edit or a fault of the tool would make of the compiled scene; may be empty.
    std::function<void(Json& scene)> breakScene = {};
  };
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
      {"a hideout in a room without a door",
       [](const fs::path& plans) {
         // The solid corner east of floor 2's top-right room holds a closed room with a bed in it.
         replaceRow(plans / "floor2.txt", "#..P..#..L..#.....#....#####", "#..P..#..L..#.....#....#u..#");
       },
       "hideout2_24_3: the hideout has no nearestDoor"},
      {"DoorIn on the corridor side", [](const fs::path&) {}, "door2_3_6: \"DoorIn\" is on the corridor side",
       [](Json& scene) {
         Json& in = (*named(scene, "door2_3_6"))["children"][1];
         Json& out = (*named(scene, "door2_3_6"))["children"][2];
         std::swap(in["transform"], out["transform"]);
       }},
      {"DoorIn among the leaves instead of on the door", [](const fs::path&) {},
       "door1_9_6: the door has no \"DoorIn\" volume among its direct children",
       [](Json& scene) {
         Json& door = *named(scene, "door1_9_6");
         door["children"][0]["children"].push_back(door["children"][1]);
         door["children"].erase(1);
       }},
      {"an exit volume that stops sight", [](const fs::path&) {},
       "Level2Complete: a trigger volume on layer 0 stops the monsters' sight",
       [](Json& scene) { named(scene, "Level2Complete")->erase("layer"); }},
      {"a hideout left into a wall", [](const fs::path&) {},
       "hideout2_19_5/RouteOutAlt/Out: the waypoint is not over floor",
       [](Json& scene) {
         Json& out = (*named(scene, "hideout2_19_5"))["children"][2]["children"][1];
         out["transform"]["position"] = Json::array({0, 1.6, -1.0});
       }},
      {"a hideout whose nearest door is another room's", [](const fs::path&) {},
       "hideout1_29_5: nearestDoor floor1/door1_29_7 is not a door of the room the hideout is entered from",
       [](Json& scene) {
         for (Json& c : (*named(scene, "hideout1_29_5"))["components"])
           if (c["type"] == "HideoutScript") c["nearestDoor"] = "@door1_29_7";
       }},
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
    const fs::path scenePath = dir / "out" / "scenes" / "building.json";
    if (c.breakScene) {
      Json scene = Json::parse(std::ifstream(scenePath));
      c.breakScene(scene);
      std::ofstream(scenePath) << scene.dump(1);
    }

    World::reset();
    std::ostringstream out;
    CheckOptions options;
    options.scene = scenePath.string();
    options.placementRuns = 40;
    EXPECT_GT(checkContent(options, out), 0);
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    World::reset();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace nw::runner
