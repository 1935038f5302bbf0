/*
 * Tests checkMenu() by damaging the shipped menu scene in one place per case. Each case edits its
 * own copy of the parsed JSON, writes it to a temporary file and gathers the reported failures as
 * "path: text" strings. The untouched scene must give none, and a damaged one exactly one with the
 * expected beginning. The world is reset before each check so that nothing carries over from the
 * case before.
 */
#include "app/runner/check_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/runner/engine_setup.h"
#include "engine/platform/settings.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace nw::runner {
namespace {

using Json = nlohmann::json;

/// The component of that type on the menu's root object "Menu".
Json& menuComponent(Json& scene, const std::string& type) {
  // Returns a reference into the scene, so writing through it edits the document. A missing
  // component throws, which stops a case from passing on to the check undamaged.
  for (Json& o : scene["objects"])
    if (o.value("name", "") == "Menu")
      for (Json& c : o["components"])
        if (c.value("type", "") == type) return c;
  throw std::runtime_error("no " + type + " on Menu");
}

// Unlike menuComponent(), this accepts a missing type and then leaves the scene as it was.
void dropMenuComponent(Json& scene, const std::string& type) {
  for (Json& o : scene["objects"])
    if (o.value("name", "") == "Menu") {
      Json& list = o["components"];
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i].value("type", "") == type) list.erase(i);
    }
}

TEST(CheckMenu, TheShippedMenuPassesAndEachMissingPieceIsNamed) {
  struct Case {
    const char* name;
    std::function<void(Json&)> breakIt;
    /// The failure's text; empty when the menu must pass.
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"the shipped menu", [](Json&) {}, ""},
      {"no ZURHZinit", [](Json& s) { dropMenuComponent(s, "ZURHZinit"); },
       "scene: the menu has no ZURHZinit: the ad parameters are never fetched"},
      {"no main workbook", [](Json& s) { menuComponent(s, "ZURHZinit")["cloudId"] = ""; },
       "Menu: ZURHZinit's cloudId is empty"},
      {"no ads workbook", [](Json& s) { menuComponent(s, "ZURHZinit").erase("cloudAdsId"); },
       "Menu: ZURHZinit's cloudAdsId is empty"},
      {"no ZURLoading", [](Json& s) { dropMenuComponent(s, "ZURLoading"); },
       "scene: the menu has no ZURLoading"},
      {"no loading panel", [](Json& s) { menuComponent(s, "ZURLoading")["loadingPanel"] = nullptr; },
       "Menu: ZURLoading's loadingPanel names no object"},
  };
  startEngine();
  Settings::openInMemory();
  const Json shipped = Json::parse(std::ifstream(NW_SOURCE_DIR "/content/scenes/menu.json"));
  nw::test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json scene = shipped;
    c.breakIt(scene);
    const std::string file = dir.write("menu.json", scene.dump(1));
    World::reset();
    std::vector<std::string> failures;
    checkMenu(file, [&](const SceneObject* where, const std::string& what) {
      // A failure without an object is filed under "scene", which is why some expected texts begin
      // with that word and others with the path "Menu".
      failures.push_back((where ? where->path() : std::string("scene")) + ": " + what);
    });
    if (c.expected.empty()) {
      EXPECT_TRUE(failures.empty()) << failures.front();
    } else {
      // The assertion also guards front() below, which needs an element. Demanding exactly one
      // failure shows that the damage sets off no unrelated complaint.
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_TRUE(failures.front().starts_with(c.expected)) << failures.front();
    }
  }
  World::reset();
  Settings::close();
}

}  // namespace
}  // namespace nw::runner
