// The window from outside: `nightward --screenshot` under a virtual display, its pictures read back and
// their regions measured (never compared with a stored picture).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/texture.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

struct Region {
  int x0, y0, x1, y1;  // pixels, rows from the top, x1 and y1 excluded
};

float luminance(const uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

/// Neighbouring pixel pairs in the region whose brightness differs by more than `step`: the sharp edges of
/// drawn letters (shaded surfaces change gently).
int sharpEdges(const Texture& t, Region r, float step = 110) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x + 1 < r.x1; ++x)
      if (std::fabs(luminance(t.pixel(x, y)) - luminance(t.pixel(x + 1, y))) > step) ++n;
  return n;
}

/// Standard deviation of brightness over the region.
float spread(const Texture& t, Region r) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const double l = luminance(t.pixel(x, y));
      sum += l;
      sq += l * l;
      ++n;
    }
  const double mean = sum / n;
  return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

/// Pixels in the region of a strong colour, far from grey: the AI view's marks (the building is drawn in
/// greys and dull browns).
int vivid(const Texture& t, Region r) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const uint8_t* p = t.pixel(x, y);
      if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 120) ++n;
    }
  return n;
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "no display and no xvfb-run";
    dir = fs::path(NW_BINARY_DIR) / ("screenshot_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs nightward with `args` and reads the picture it wrote.
  Texture shoot(const std::string& name, const std::string& args) {
    const fs::path png = dir / (name + ".png");
    const fs::path data = dir / (name + "-data");
    // SDL's video start-up leaves a few system-library allocations behind on purpose: no leak report.
    std::string command = "ASAN_OPTIONS=detect_leaks=0 ";
    if (std::getenv("DISPLAY") == nullptr) command += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    command += std::string(NW_BINARY_DIR) + "/nightward --screenshot '" + png.string() +
               "' --size 1280x720 --seed 7 --data-dir '" + data.string() + "' " + args + " 2>'" +
               (dir / (name + ".log")).string() + "'";
    const int status = std::system(command.c_str());
    Texture t;
    std::ifstream file(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    EXPECT_EQ(status, 0) << command;
    EXPECT_TRUE(decodeImage(bytes.data(), bytes.size(), t, &error)) << error;
    EXPECT_EQ(t.width, 1280);
    EXPECT_EQ(t.height, 720);
    return t;
  }

  fs::path dir;
};

const Region kTimer{540, 15, 740, 65};
const Region kPromptText{180, 225, 1100, 370};
const Region kView{300, 100, 980, 700};  // the middle of the 3D view, clear of the HUD

TEST_F(Screenshot, BuildingAtLevelOneWithTheIntroOpenAndClosed) {
  const std::string level = "--scene 1 --level 1 --frames 90";
  const Texture intro = shoot("intro", level);
  const Texture closed =
      shoot("closed", level + " --input '" NW_SOURCE_DIR "/tests/app/scripts/close_intro.txt'");
  if (HasFailure()) return;

  EXPECT_GT(sharpEdges(intro, kPromptText), 400) << "the intro prompt's title and text";
  EXPECT_LT(sharpEdges(closed, kPromptText), 100) << "no prompt once it is closed";
  EXPECT_GT(sharpEdges(closed, kTimer), 60) << "the mission timer";
  EXPECT_GT(spread(closed, kView), 12) << "the building is drawn, not one flat colour";
}

TEST_F(Screenshot, TheAiViewMarksTheDoorsOverTheBuilding) {
  const std::string level =
      "--scene 1 --level 1 --frames 60 --input '" NW_SOURCE_DIR "/tests/app/scripts/close_intro.txt'";
  const Texture plain = shoot("plain", level);
  const Texture shown = shoot("ai", level + " --debug-ai");
  if (HasFailure()) return;
  std::printf("vivid pixels: %d without the AI view, %d with it\n", vivid(plain, kView), vivid(shown, kView));
  EXPECT_LT(vivid(plain, kView), 50);
  // From the operating room the one door in view, its post partly behind the operating table, gives about
  // 150 vivid pixels.
  EXPECT_GT(vivid(shown, kView), vivid(plain, kView) + 100) << "the doors' posts and rings in their colours";
}

TEST_F(Screenshot, TheAiViewLabelsAnAwakeMonsterWithItsMode) {
  // The shipped building with the shipped monster, awake, in the corridor ahead of the player, who stands
  // looking along it.
  using Json = nlohmann::json;
  std::ifstream sceneFile(NW_BINARY_DIR "/content-gen/scenes/building.json");
  std::ifstream monsterFile(NW_SOURCE_DIR "/content/templates/monster.json");
  Json scene = Json::parse(sceneFile), monster = Json::parse(monsterFile)["root"];
  for (Json& c : monster["components"])
    if (c["type"] == "MonsterMind") c["enabled"] = true;
  monster["transform"] = {{"position", {6.5, 6.0, 8.0}}, {"rotation", {0, 90, 0}}};
  for (Json& o : scene["objects"])
    if (o.value("template", "") == "player")
      o["transform"] = {{"position", {1.5, 6.0, 8.0}}, {"rotation", {0, 90, 0}}};
  scene["objects"].push_back(monster);
  const fs::path file = dir / "monster_scene.json";
  std::ofstream(file) << scene.dump();

  const std::string run = "--scene '" + file.string() +
                          "' --level 1 --frames 40 --input '" NW_SOURCE_DIR
                          "/tests/app/scripts/close_intro.txt'";
  const Texture plain = shoot("monster", run);
  const Texture shown = shoot("monster_ai", run + " --debug-ai");
  if (HasFailure()) return;
  const Region overHead{500, 220, 780, 320};
  std::printf("sharp edges over the monster: %d without the AI view, %d with it\n",
              sharpEdges(plain, overHead), sharpEdges(shown, overHead));
  EXPECT_LT(sharpEdges(plain, overHead), 20);
  EXPECT_GT(sharpEdges(shown, overHead), 60) << "\"patrolling\" over the monster's head";
}

// Under the torch, the middle of its circle of light: well inside it at 1280x720.
const Region kTorch{460, 200, 820, 560};

/// Brightness spread under the torch that a furnished room must beat. Measured on the building whose rooms
/// stood empty: a wall of one of its rooms spread 5.7 to 7.3, its operating room from the first view below
/// 8.6 (a doorway in view raises a wall to 20-31, so the views below have none); the three views below with
/// the furniture taken out of the plans spread 10.5, 7.2 and 12.3 (floor tiles in view), furnished 20 to 42.
constexpr float kEmptyRoomSpread = 16;

TEST_F(Screenshot, EveryFloorShowsFurnitureUnderTheTorch) {
  struct View {
    const char* name;
    float x, y, z, yaw;
  };
  const View views[] = {
      {"operating_room", 2.5f, 6, 4.5f, 120},  // floor 2: the table under its lamp, a trolley
      {"pharmacy", 22.5f, 3, 3.5f, 180},       // floor 1: the shelves behind the counter
      {"morgue", 7.5f, 0, 11.2f, 330},         // floor 0: a slab under its lamp, the cold cabinets
  };
  nlohmann::json building =
      nlohmann::json::parse(std::ifstream(NW_BINARY_DIR "/content-gen/scenes/building.json"), nullptr, false);
  ASSERT_TRUE(building.is_object()) << "the building scene is built";
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    // The same building with the player standing there.
    for (nlohmann::json& o : building["objects"])
      if (o.value("template", "") == "player")
        o["transform"] = {{"position", {v.x, v.y, v.z}}, {"rotation", {0, v.yaw, 0}}};
    const fs::path scene = dir / (std::string(v.name) + ".json");
    std::ofstream(scene) << building.dump();
    const Texture shot = shoot(v.name, "--scene '" + scene.string() + "' --level 3 --frames 60 --input '" +
                                           NW_SOURCE_DIR "/tests/app/scripts/close_level3_intro.txt'");
    if (HasFailure()) return;
    EXPECT_GT(spread(shot, kTorch), kEmptyRoomSpread) << "shapes of furniture in the torch's light";
  }
}

TEST_F(Screenshot, ARoomWithTexturedBoxesALampAndText) {
  const Texture room = shoot("room", "--frames 3 --scene '" NW_SOURCE_DIR "/tests/data/window_room.json'");
  if (HasFailure()) return;
  EXPECT_GT(spread(room, kView), 12) << "floor, walls and furniture in light and shade";
  EXPECT_GT(sharpEdges(room, {20, 20, 420, 60}), 150) << "the Russian and Chinese label";
  // The emissive lamp on the ceiling outshines everything around it.
  EXPECT_GT(luminance(room.pixel(535, 106)), 200);
}

}  // namespace
}  // namespace nw
