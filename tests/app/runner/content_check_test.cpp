#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

TEST(ContentCheck, BrokenPlansFailWithAMessageNamingTheProblem) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& plans)> breakIt;
    const char* expected;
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
