/*
 * Runs the content check over the shipped building and over damaged versions of it. Each damaged
 * case copies the plans to a scratch directory, edits them, builds a scene with the
 * nightward-building tool, may edit the built JSON, and then looks for the expected message in the
 * check's report. Faults that plans can express go in before the build; those that only a hand
 * edit or a tool error could cause go in after it. The world is reset before and after each check,
 * so cases do not see each other's objects.
 */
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
  // Default options check the shipped scene. Zero means no failure, and the whole report is
  // printed when that does not hold.
  EXPECT_EQ(checkContent(options, out), 0) << out.str();
  for (const char* line : {"floor 2: ", "floor 1: ", "floor 0: ", "level 1: ", "level 2: ", "level 3: "})
    EXPECT_NE(out.str().find(line), std::string::npos) << out.str();
  // Matched from the middle of its line, so whatever stands in front may change with the plans.
  EXPECT_NE(out.str().find(" key placements, every one can be won and needs every lock it sets"),
            std::string::npos);
  EXPECT_EQ(out.str().find("FAIL"), std::string::npos);
  World::reset();
}

/// Reads a plan, lets `change` edit its text, writes it back.
void editPlan(const fs::path& file, const std::function<void(std::string&)>& change) {
  std::stringstream text;
  // The reading stream is a temporary that closes at the end of this statement, before the same
  // file is opened for writing.
  text << std::ifstream(file).rdbuf();
  std::string plan = text.str();
  change(plan);
  std::ofstream(file) << plan;
}

/// Sets the cell at `col`, `row` of a plan's text, which must hold `was`.
void setCell(std::string& plan, int col, int row, char was, char now) {
  size_t at = 0;
  // Each pass moves just beyond the next newline, so after row passes the offset is at the start
  // of that row, counted from 0. With lines of 40 characters and a newline, row 2 starts at 82 and
  // its column 5 is at 87. The row must exist in the plan.
  for (int r = 0; r < row; ++r) at = plan.find('\n', at) + 1;
  at += static_cast<size_t>(col);
  // Comparing the old character makes a redrawn plan fail here instead of having an unrelated cell
  // changed. The assertion leaves this helper only; the test itself runs on with the failure
  // recorded.
  ASSERT_EQ(plan.at(at), was) << "column " << col << ", row " << row;
  plan[at] = now;
}

/// The object of that name in a compiled building scene, searched depth first.
nlohmann::json* named(nlohmann::json& o, const std::string& name) {
  // Top-level objects sit under "objects" and nested ones under "children", so both lists are
  // searched. The type test comes first because value() throws on anything but an object. The
  // cases dereference the result directly, so the names they use must exist in the built scene.
  if (o.is_object() && o.value("name", "") == name) return &o;
  for (const char* list : {"objects", "children"})
    if (o.is_object() && o.contains(list))
      for (nlohmann::json& c : o[list])
        if (nlohmann::json* found = named(c, name)) return found;
  return nullptr;
}

TEST(ContentCheck, BrokenContentFailsWithAMessageNamingTheProblem) {
  using Json = nlohmann::json;
  struct Case {
    const char* name;
    // Edits the copied plan files before the tool builds from them.
    std::function<void(const fs::path& plans)> breakIt;
    // Looked for anywhere in the report, so it may be just the telling part of a message, and
    // other failures may stand beside it.
    const char* expected;
    /// Overrides for the player's instance in the built scene, as a scene file writes them; null for none.
    const char* playerOverrides = nullptr;
    /// What a hand edit or a fault of the tool would make of the built scene; may be empty.
    std::function<void(Json& scene)> breakScene = {};
  };
  // For cases whose fault goes into the built scene and not into the plans.
  const auto keepPlans = [](const fs::path&) {};
  const Case cases[] = {
      {"no exit door on floor 2",
       [](const fs::path& plans) {
         // The sidecar is written anew without a "doors" entry, so no door of this floor carries
         // the exit flag, though the plan text still draws them.
         std::ofstream(plans / "floor2.json") << R"({ "elevation": 6, "originX": 0, "height": 3 })";
       },
       "FAIL DoorsManager: floor 2: no door with floorDoor"},
      {"a key spot beyond floor 2's exit door",
       [](const fs::path& plans) {
         // The landing behind the exit door: a card key placed there locks the door it lies behind.
         editPlan(plans / "floor2.txt", [](std::string& plan) { setCell(plan, 26, 8, '.', 'k'); });
       },
       "FAIL Level1Complete: level 1 cannot be won (in "},
      {"level 2's exit moved into floor 2's start corridor",
       [](const fs::path& plans) {
         // Both edits belong together: the three '2' cells leave floor 1 and reappear on floor 2.
         // The level keeps an exit, but one that can be reached without opening door2_23_7, and so
         // the door is reported as pointless.
         editPlan(plans / "floor1.txt", [](std::string& plan) {
           for (int col : {27, 28, 29}) setCell(plan, col, 10, '2', '.');
         });
         editPlan(plans / "floor2.txt", [](std::string& plan) {
           for (int col : {4, 5, 6}) setCell(plan, col, 7, '.', '2');
         });
       },
       "floor2/door2_23_7: level 2 can be won with this door shut"},
      {"the wardrobe taken out of the store room at the corridor's end",
       [](const fs::path& plans) {
         // Names of placed things carry floor, column and row, so the reported key2_24_13 stands
         // at column 24, row 13, close to the cell emptied here.
         editPlan(plans / "floor2.txt", [](std::string& plan) { setCell(plan, 26, 12, 'w', '.'); });
       },
       "FAIL floor2/key2_24_13: a key spot in a room with one way out and no hideout"},
      {"a second door into a card room",
       [](const fs::path& plans) {
         // From the room of key2_9_1 into the card room of key2_13_4, which has a door of its own.
         editPlan(plans / "floor2.txt", [](std::string& plan) { setCell(plan, 12, 2, '#', 'd'); });
       },
       "level 1: the card key at key2_13_4 can be reached with its inner door"},
      {"the special door moved off the main entrance",
       [](const fs::path& plans) {
         // From the main entrance to the waiting room's door.
         editPlan(plans / "floor1.json", [](std::string& sidecar) {
           // The sidecar keys its doors by "column,row", so "5,11" is door1_5_11 and "15,6" is
           // door1_15_6, the door named in the expected text.
           Json j = Json::parse(sidecar);
           // Confirms that the flag is where the case takes it from. A failure leaves only this
           // lambda, and the sidecar is then written back as it was.
           ASSERT_TRUE(j["doors"]["5,11"].value("gameDoor", false));
           j["doors"]["5,11"].erase("gameDoor");
           j["doors"]["15,6"]["gameDoor"] = true;
           sidecar = j.dump();
         });
       },
       "floor1/door1_15_6: level 3 can be won with this door shut"},
      {"a second door into the main entrance's room",
       [](const fs::path& plans) {
         // The new door is in the same column as door1_5_11, two rows further down, and gives the
         // room behind that entrance another way in.
         editPlan(plans / "floor1.txt", [](std::string& plan) { setCell(plan, 5, 13, '#', 'd'); });
       },
       "floor1/door1_5_11: level 2: the main entrance is locked for good, yet the rooms behind it can be "
       "reached"},
      {"a booster without a duration", keepPlans, "FAIL Player/Boosters: silent_timer_max is 0",
       R"({"Boosters:PlayerBoosters": {"silent_timer_max": 0}})"},
      {"the head's hit box beside the point a monster's sight aims at", keepPlans,
       "FAIL Player/SightTarget: the player's first renderer, which a monster's sight aims at, has its "
       "origin outside",
       R"({"SightTarget:BoxCollider": {"center": [0, 1, 0]}})"},
      {"a hideout in a room without a door",
       [](const fs::path& plans) {
         // The solid corner east of floor 2's bottom-right room holds a closed room with a bed in it.
         editPlan(plans / "floor2.txt", [](std::string& plan) {
           // The cell at column 29 gives the hideout its name, hideout2_29_12. All three cells
           // must be wall beforehand, which setCell() verifies, or the new room might join an
           // existing one.
           setCell(plan, 29, 12, '#', 'u');
           setCell(plan, 30, 12, '#', '.');
           setCell(plan, 31, 12, '#', '.');
         });
       },
       "hideout2_29_12: the hideout has no nearestDoor"},
      {"DoorIn on the corridor side", keepPlans, "door2_3_6: \"DoorIn\" is on the corridor side", nullptr,
       [](Json& scene) {
         // Only the transforms change places, so "DoorIn" keeps its name and its place in the list
         // but stands where child 2 stood. This relies on the order in which the tool writes a
         // door's children.
         Json& door = *named(scene, "door2_3_6");
         std::swap(door["children"][1]["transform"], door["children"][2]["transform"]);
       }},
      {"DoorIn among the leaves instead of on the door", keepPlans,
       "door1_15_6: the door has no \"DoorIn\" volume among its direct children", nullptr,
       [](Json& scene) {
         // The volume is copied below child 0 before it is erased from the door. Erasing first
         // would move the next child into index 1, and the wrong one would be copied.
         Json& door = *named(scene, "door1_15_6");
         door["children"][0]["children"].push_back(door["children"][1]);
         door["children"].erase(1);
       }},
      {"an exit volume that stops sight", keepPlans,
       "Level2Complete: a trigger volume on layer 0 stops the monsters' sight", nullptr,
       [](Json& scene) { named(scene, "Level2Complete")->erase("layer"); }},
      {"a hideout left into a wall", keepPlans,
       "hideout2_19_5/RouteOutAlt/Out: the exit path ends off the walkable floor", nullptr,
       [](Json& scene) {
         // Child 2 of the hideout is RouteOutAlt and child 1 of that is Out, as the path in the
         // expected text shows.
         Json& out = (*named(scene, "hideout2_19_5"))["children"][2]["children"][1];
         out["transform"]["position"] = Json::array({0, 1.6, -1.0});
       }},
      {"a hideout whose nearest door is another room's", keepPlans,
       "hideout1_32_14: nearestDoor floor1/door1_20_13 is not a door of the room the hideout is entered from",
       nullptr,
       [](Json& scene) {
         // A reference is written as "@" and the object's name. The door named here exists, so the
         // reference resolves and only the room is wrong.
         for (Json& c : (*named(scene, "hideout1_32_14"))["components"])
           if (c["type"] == "HideoutScript") c["nearestDoor"] = "@door1_20_13";
       }},
      {"crates in front of a door",
       [](const fs::path& plans) {
         // Inside the door of a room without a key: the plans can still be walked, the doorway not.
         editPlan(plans / "floor2.txt", [](std::string& plan) { setCell(plan, 10, 10, '.', 'j'); });
       },
       "FAIL floor2/Furniture/Crates_10_10: blocks the doorway of floor2/door2_10_9"},
      {"a chair where the player takes a key", keepPlans,
       "FAIL floor2/Furniture/Chair_2_8: stands where the player takes the key of floor2/key2_9_1", nullptr,
       [](Json& scene) {
         (*named(scene, "Chair_2_8"))["transform"]["position"] = Json::array({9.5, 6, 1.5});
       }},
      {"a cabinet in front of a wardrobe", keepPlans,
       "FAIL floor2/Furniture/Cabinet_1_1: stands on the path into or out of floor2/Hideouts/hideout2_1_4",
       nullptr,
       [](Json& scene) {
         (*named(scene, "Cabinet_1_1"))["transform"]["position"] = Json::array({1.5, 6, 3.2});
       }},
      {"a candidate standing in a room off the corridor of its wake-up volume", keepPlans,
       "FAIL Monsters/greet2_13_8: a door stands between the candidate and its wake-up volume", nullptr,
       [](Json& scene) {
         // Floor 2's room south of the corridor, behind door2_10_9.
         (*named(scene, "greet2_13_8"))["transform"]["position"] = Json::array({9.5, 6, 12.5});
       }},
      {"a floor in play with one candidate", keepPlans,
       "FAIL scene: MonstersManager: floor 1 is in play and needs two candidates or more, it has 1", nullptr,
       [](Json& scene) {
         // The one candidate left keeps the floor in play while falling short of the two it needs.
         for (Json& c : (*named(scene, "Monsters"))["components"])
           if (c["type"] == "MonstersManager") c["floor1"] = Json::array({"@greet1_15_7"});
       }},
      {"a monster no faster than the player in a chase", keepPlans,
       "FAIL Monsters/greet0_6_8: the candidate must patrol slower and chase faster than the player walks",
       nullptr,
       [](Json& scene) { (*named(scene, "greet0_6_8"))["overrides"]["MonsterMind"]["chaseSpeed"] = 3.5; }},
      {"a wake-up volume waking nothing", keepPlans,
       "FAIL Monsters/wakeup1_23_7: the wake-up volume names no candidate", nullptr,
       [](Json& scene) {
         // The list is emptied, not removed, so the component is still there but points at nobody.
         for (Json& c : (*named(scene, "wakeup1_23_7"))["components"])
           if (c["type"] == "MonsterWakeUp") c["correspondents"] = Json::array();
       }},
      {"a door that shuts no portal of the view", keepPlans,
       "door2_3_6: DoorScript.portals: the door shuts no portal of the view", nullptr,
       [](Json& scene) {
         for (Json& c : (*named(scene, "door2_3_6"))["components"])
           if (c["type"] == "DoorScript") c.erase("portals");
       }},
      {"a building without cells", keepPlans, "the building has no VisCell", nullptr,
       [](Json& scene) {
         // erase() moves the later objects down by one, so i-- makes the loop look at the same
         // index again. For a match at index 0 the counter wraps to the largest size_t and the
         // loop's ++i brings it back to 0, which is well defined for unsigned types.
         Json& objects = scene["objects"];
         for (size_t i = 0; i < objects.size(); ++i)
           if (objects[i].value("name", "") == "Visibility") objects.erase(i--);
         // Doors would otherwise still name portals of a view that has just been removed. Doors
         // may lie at any depth, so the walk calls itself for each list of children.
         std::function<void(Json&)> unlink = [&](Json& list) {
           for (Json& o : list) {
             if (o.contains("components"))
               for (Json& c : o["components"])
                 if (c.value("type", "") == "DoorScript") c.erase("portals");
             if (o.contains("children")) unlink(o["children"]);
           }
         };
         unlink(objects);
       }},
      {"a wall picture that is not there", keepPlans,
       "FAIL floor2/Wall_0_0: MeshRenderer.material.texture: no picture \"no_such_plaster\" (", nullptr,
       [](Json& scene) {
         // Only the texture's name changes; the renderer stays, so the check has to look the
         // picture up to notice.
         for (Json& c : (*named(scene, "Wall_0_0"))["components"])
           if (c["type"] == "MeshRenderer") c["material"]["texture"] = "no_such_plaster";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The process id keeps runs side by side out of each other's directory. Clearing it first
    // removes what an earlier case left when it stopped before its own cleanup.
    const fs::path dir = fs::temp_directory_path() / ("nw-plans-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "plans");
    // Working on copies keeps the shipped plans untouched. copy_file() takes regular files, so the
    // source directory must hold no subdirectories.
    for (const auto& e : fs::directory_iterator(NW_SOURCE_DIR "/content/building"))
      fs::copy_file(e.path(), dir / "plans" / e.path().filename());
    c.breakIt(dir / "plans");
    // Normal output is thrown away, but error output still reaches the test's log.
    const std::string tool = std::string(NW_BINARY_DIR) + "/tools/nightward-building --plans " +
                             (dir / "plans").string() + " --out " + (dir / "out").string() + " > /dev/null";
    // The tool has to accept the damaged plans, because finding the fault is the job of the check
    // that follows. A failed build ends the whole test here, as there would be no scene to check.
    ASSERT_EQ(std::system(tool.c_str()), 0);
    // Cases that touch only the plans skip this step and are checked on the scene exactly as the
    // tool wrote it.
    if (c.playerOverrides || c.breakScene) {
      const fs::path built = dir / "out" / "scenes" / "building.json";
      nlohmann::json scene = nlohmann::json::parse(std::ifstream(built));
      // The parsed text replaces the overrides of each instance of the "player" template outright;
      // it is not merged with those the tool wrote.
      if (c.playerOverrides)
        for (auto& o : scene["objects"])
          if (o.value("template", "") == "player") o["overrides"] = nlohmann::json::parse(c.playerOverrides);
      if (c.breakScene) c.breakScene(scene);
      // The temporary stream closes at the end of the statement, so the file is complete before
      // the check opens it.
      std::ofstream(built) << scene.dump(1);
    }

    World::reset();
    std::ostringstream out;
    CheckOptions options;
    options.scene = (dir / "out" / "scenes" / "building.json").string();
    // Any positive result will do, since one fault may set off several messages; the next line
    // makes sure that the expected one is among them.
    EXPECT_GT(checkContent(options, out), 0);
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    World::reset();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace nw::runner
