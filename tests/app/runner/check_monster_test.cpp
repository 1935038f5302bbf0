/*
 * Tests checkMonster() on the shipped monster template, with one fault per case. The helpers find
 * an object by name anywhere in the tree, then a component on it, and hand back references through
 * which a case edits its copy. The damaged copy goes to a temporary file and is checked together
 * with the list of clips that the shipped HUD captions. Each damaged case must report a single
 * failure with the expected beginning.
 */
#include "app/runner/check_monster.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/runner/engine_setup.h"
#include "engine/scene/scene_object.h"
#include "support/temp_dir.h"

namespace nw::runner {
namespace {

using Json = nlohmann::json;

/// The object of that name in the template's tree, or null.
Json* find(Json& o, const std::string& name) {
  // Goes depth first with the parent before its children, so the first object met wins if a name
  // occurs twice. The pointer leads into the document and is good only until the arrays around it
  // change.
  if (o.value("name", "") == name) return &o;
  if (o.contains("children"))
    for (Json& child : o["children"])
      if (Json* found = find(child, name)) return found;
  return nullptr;
}

// Turns a missing object into an exception, so a part renamed in the template stops the test
// instead of leaving a case without its fault.
Json& object(Json& root, const std::string& name) {
  if (Json* o = find(root, name)) return *o;
  throw std::runtime_error("no object " + name);
}

Json& component(Json& root, const std::string& name, const std::string& type) {
  for (Json& c : object(root, name)["components"])
    if (c.value("type", "") == type) return c;
  throw std::runtime_error("no " + type + " on " + name);
}

TEST(CheckMonster, TheShippedMonsterPassesAndEachBrokenPieceIsNamed) {
  struct Case {
    const char* name;
    // Receives the template's root object, not the whole file.
    std::function<void(Json&)> breakIt;
    std::string expected;  // the failure's start; empty when the template must pass
  };
  const std::vector<Case> cases = {
      {"the shipped monster", [](Json&) {}, ""},
      {"a player's walker", [](Json& r) { component(r, "Monster", "NavAgent")["doorRule"] = "StopAtClosed"; },
       "Monster: the monster's NavAgent does not cut its paths at closed doors"},
      {"awake from the start", [](Json& r) { component(r, "Monster", "MonsterMind")["enabled"] = true; },
       "Monster: the monster's MonsterMind starts switched on"},
      {"one footstep clip",
       [](Json& r) {
         // An array with a single clip, one short of the two different clips the check asks for.
         component(r, "Monster", "MonsterAudio")["footstepsNormal"] = Json::array({"monster_step_1"});
       },
       "Monster: a footstep set of the monster holds fewer than two different clips"},
      {"feet and mouth one voice",
       [](Json& r) { component(r, "Monster", "MonsterAudio")["mouth"] = "Monster/Feet"; },
       "Monster: the monster's MonsterAudio needs two audio sources of their own"},
      {"eyes drawn", [](Json& r) { object(r, "Eyes")["tag"] = "MainCamera"; },
       "Monster/Eyes: the monster's eye camera is tagged MainCamera"},
      {"eyes without depth", [](Json& r) { component(r, "Eyes", "Camera")["farClipPlane"] = 0.05; },
       "Monster/Eyes: the monster's eye camera has no sane frustum"},
      {"volume seen by rays", [](Json& r) { object(r, "Volume")["layer"] = 0; },
       "Monster/Volume: the monster's trigger volume is not on the layer rays ignore"},
      {"a moan the HUD does not caption",
       [](Json& r) { component(r, "Monster", "MonsterAudio")["moanSoundAlt"] = "ambient_drip"; },
       "Monster: the monster's clip \"ambient_drip\" has no caption on the HUD"},
      {"a solid head",
       [](Json& r) {
         // The braces build an object with "type" as its one field. A collider that says nothing
         // more counts as solid, which is the fault wanted here.
         object(r, "Skull")["components"].push_back({{"type", "BoxCollider"}});
       },
       "Monster/Figure/Head/Skull: a solid collider in the monster"},
  };
  startEngine();
  const Json shipped = Json::parse(std::ifstream(NW_SOURCE_DIR "/content/templates/monster.json"));
  // The clips the shipped HUD captions.
  std::vector<std::string> captioned;
  const Json hud = Json::parse(std::ifstream(NW_SOURCE_DIR "/content/templates/level_hud.json"));
  // Held in a std::function so that the lambda can call itself for the children. The empty array
  // given as default lets an object without components or children pass as a leaf.
  std::function<void(const Json&)> gather = [&](const Json& o) {
    for (const Json& c : o.value("components", Json::array()))
      if (c.value("type", "") == "CaptionBoard")
        for (const Json& caption : c["captions"]) captioned.push_back(caption["clip"]);
    for (const Json& child : o.value("children", Json::array())) gather(child);
  };
  gather(hud["root"]);
  // With no captions gathered, the clips would all count as uncaptioned and the cases would fail
  // for the wrong reason, so the test stops here.
  ASSERT_FALSE(captioned.empty());
  nw::test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case, so faults do not add up.
    Json file = shipped;
    c.breakIt(file["root"]);
    std::vector<std::string> failures;
    checkMonster(dir.write("monster.json", file.dump(1)), captioned,
                 [&](const SceneObject* where, const std::string& what) {
                   // A null object stands for the template as a whole.
                   failures.push_back((where ? where->path() : std::string("template")) + ": " + what);
                 });
    if (c.expected.empty()) {
      EXPECT_TRUE(failures.empty()) << failures.front();
    } else {
      ASSERT_EQ(failures.size(), 1u) << failures.front();
      EXPECT_TRUE(failures.front().starts_with(c.expected)) << failures.front();
    }
  }
}

}  // namespace
}  // namespace nw::runner
