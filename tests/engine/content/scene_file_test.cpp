/*
 * Loads scene descriptions written as JSON and checks the resulting objects, fields and
 * references, or the error text when a load is refused. Sample is a component with a wide range of
 * field types, and its reflect() ties JSON keys to members. The fixture registers Sample and an
 * in-memory template called "crate", and its load() puts text into the active scene under the file
 * name "test.json", which is why the messages begin with it. Later tests write real files, point
 * ContentRoot at them and load through templates or the build list.
 */
#include "engine/content/scene_file.h"
#include "engine/content/content_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>

#include "support/world_fixture.h"

namespace nw {
namespace {

enum class LightKind { Point, Spot };
// Names are matched to enumerators by position, so the two lists must keep the same order. The
// argument just selects the overload, and the array is static because the returned span refers to
// it after the call. A bad value's error message lists these names.
std::span<const char* const> enumNames(LightKind) {
  static const char* const kNames[] = {"Point", "Spot"};
  return kNames;
}

struct Waypoint {
  Vec3 at;
  float wait = 0;
  // Route entries are read through this nested reflect(), so a wrong key in one is reported with
  // its full path, such as Sample.route[0].pause.
  template <class V>
  void reflect(V& v) {
    v("at", at);
    v("wait", wait);
  }
};

// The defaults differ from the values in the big load test (count 1 against 4, speed 2 against
// 0.5, kind Point against Spot), so a field the loader skipped would show up there.
class Sample : public Behaviour {
 public:
  NW_COMPONENT(Sample)
  int count = 1;
  float speed = 2;
  bool on = false;
  std::string label = "default";
  Vec2 size;
  Vec3 offset;
  Color tint;
  LightKind kind = LightKind::Point;
  std::vector<int> order;
  std::vector<Waypoint> route;
  // References are written in JSON as "@id" or as a path of object names. The template argument
  // decides what the field receives: the object itself, its Transform or its Sample component.
  Ref<SceneObject> target;
  Ref<Transform> anchor;
  Ref<Sample> peer;
  std::vector<Ref<SceneObject>> group;
  TemplateRef spawn;
  // The strings are the keys accepted in JSON and the names used in error messages. A key that is
  // not listed here is an unknown field and fails the load.
  template <class V>
  void reflect(V& v) {
    v("count", count);
    v("speed", speed);
    v("on", on);
    v("label", label);
    v("size", size);
    v("offset", offset);
    v("tint", tint);
    v("kind", kind);
    v("order", order);
    v("route", route);
    v("target", target);
    v("anchor", anchor);
    v("peer", peer);
    v("group", group);
    v("spawn", spawn);
  }
};

class SceneFileTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    registerComponentType<Sample>("Sample");
    Assets::clearCache();
    SceneFiles::registerTemplateAssets();
    // The template is built in code and put among the assets under its name, so that "crate" can
    // be named in a scene without a template file written by the test.
    auto t = std::make_shared<Template>();
    t->name = "crate";
    t->root = std::make_unique<SceneObject>("Crate");
    t->root->addComponentInstance(std::make_unique<Sample>(), Behaviour::hooksOf<Sample>());
    Assets::add(Template::kAssetKind, t);
  }
  // On failure `error` holds one message starting with "test.json"; on success the objects are in
  // the active scene.
  bool load(const std::string& text, std::string& error) {
    return SceneFiles::loadSceneText(text, "test.json", world().activeScene(), error);
  }
};

TEST_F(SceneFileTest, LoadsEveryFieldKindAndReference) {
  std::string error;
  // Lamp is named by id and by path, and three fields of different types point to it. It is
  // inactive and its Sample is disabled, which must not keep the references from resolving.
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Building", "tag": "Level", "layer": 3, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "children": [
       {"name": "Lamp", "id": "lamp", "active": false, "components": [{"type": "Sample", "enabled": false}]},
       {"name": "Door", "components": [{"type": "Sample",
          "count": 4, "speed": 0.5, "on": true, "label": "<b>Exit</b>", "size": [2, 3], "offset": [0, 1, 0],
          "tint": "#ff800080", "kind": "Spot", "order": [3, 1, 2],
          "route": [{"at": [1, 0, 0], "wait": 2}, {"at": [0, 0, 5]}],
          "target": "@lamp", "anchor": "Building/Lamp", "peer": "@lamp", "group": ["Building", "@lamp"],
          "spawn": "crate"}]}
     ]},
    {"template": "crate", "name": "Crate2", "overrides": {"Sample": {"count": 9}}}
  ]})",
                   error))
      << error;
  wake();
  SceneObject* door = world().find("Building/Door");
  ASSERT_NE(door, nullptr);
  auto* s = door->getComponent<Sample>();
  EXPECT_EQ(s->count, 4);
  EXPECT_FLOAT_EQ(s->speed, 0.5f);
  EXPECT_TRUE(s->on);
  EXPECT_EQ(s->label, "<b>Exit</b>");
  EXPECT_FLOAT_EQ(s->size.y, 3);
  // "#ff800080" is red, green, blue and alpha in pairs of hex digits: green and alpha are both
  // 0x80 = 128, so 128 / 255.
  EXPECT_NEAR(s->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(s->kind, LightKind::Spot);
  EXPECT_EQ(s->order, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(s->route.size(), 2u);
  EXPECT_FLOAT_EQ(s->route[0].wait, 2);
  // The second route entry gives just "at", so wait stays at Waypoint's own default of 0.
  EXPECT_FLOAT_EQ(s->route[1].wait, 0) << "a missing field keeps its default";
  SceneObject* lamp = world().activeScene().roots()[0]->findChild("Lamp");
  EXPECT_EQ(s->target.get(), lamp);
  EXPECT_EQ(s->anchor.get(), &lamp->transform());
  EXPECT_EQ(s->peer.get(), lamp->getComponent<Sample>());
  ASSERT_EQ(s->group.size(), 2u);
  EXPECT_EQ(s->group[0]->name(), "Building");
  ASSERT_TRUE(s->spawn);
  EXPECT_EQ(s->spawn->root->name(), "Crate");
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_FALSE(lamp->getComponent<Sample>()->enabled());
  SceneObject* building = door->parent();
  EXPECT_EQ(building->tag(), "Level");
  EXPECT_EQ(building->layer(), 3);
  // Door has no transform of its own and inherits Building's. Turning by 90 degrees about y leaves
  // the height at 2.
  EXPECT_NEAR(door->transform().position().y, 2, 1e-5);
  EXPECT_NEAR(building->transform().eulerAngles().y, 90, 1e-3);
  SceneObject* crate2 = world().find("Crate2");
  ASSERT_NE(crate2, nullptr);
  // The override replaces the template's count of 1, and the "name" beside it replaces the root's
  // name "Crate".
  EXPECT_EQ(crate2->getComponent<Sample>()->count, 9);
  EXPECT_EQ(s->label, "<b>Exit</b>");
}

// `name` becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct BadCase {
  const char* name;
  const char* json;
  const char* error;  // the whole message
};

// Messages read file, object path, field, reason; "?" stands for an object without a name. Numbers
// sit just past a limit: 1e400 is too large for a double and is refused by the JSON parser, while
// 1e39 fits a double but not a float, whose maximum is about 3.4e38. 4294967297 is 2^32 + 1, which
// cut to 32 bits would become 1 and pass as a layer. 18446744073709551615 is 2^64 - 1, which would
// turn into -1 as a signed integer.
const BadCase kBad[] = {
    {"NotJson", R"({"objects": [)", "test.json: not valid JSON"},
    {"UnknownTopKey", R"({"objects": [], "extra": 1})", "test.json: (file): extra: unknown key"},
    {"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "test.json: A: Nope: unknown component type"},
    {"UnknownField", R"({"objects": [{"name": "A", "children": [{"name": "B",
       "components": [{"type": "Sample", "colour": 1}]}]}]})",
     "test.json: A/B: Sample.colour: unknown field"},
    {"UnknownNestedField", R"({"objects": [{"name": "A", "components": [{"type": "Sample",
       "route": [{"at": [0, 0, 0], "pause": 1}]}]}]})",
     "test.json: A: Sample.route[0].pause: unknown field"},
    {"WrongType", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": "four"}]}]})",
     "test.json: A: Sample.count: expected an integer, not \"four\""},
    {"FractionForInt", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 1.5}]}]})",
     "test.json: A: Sample.count: expected an integer, not 1.5"},
    {"ShortVector", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "offset": [1, 2]}]}]})",
     "test.json: A: Sample.offset: expected an array of 3 numbers, not [1,2]"},
    {"BadEnum", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "kind": "Area"}]}]})",
     "test.json: A: Sample.kind: \"Area\" is not one of Point, Spot"},
    {"DanglingPath",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "target": "A/Gone"}]}]})",
     "test.json: A: Sample.target: dangling reference \"A/Gone\""},
    {"DanglingId",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "group": ["A", "@x"]}]}]})",
     "test.json: A: Sample.group[1]: dangling reference \"@x\""},
    {"RefWithoutComponent", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "peer": "B"}]},
       {"name": "B"}]})",
     "test.json: A: Sample.peer: \"B\" has no component of the field's type"},
    {"MissingTemplate",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "spawn": "ghost"}]}]})",
     "test.json: A: Sample.spawn: templates/ghost.json: cannot be read"},
    {"NoName", R"({"objects": [{"tag": "x"}]})", "test.json: ?: name: every object needs a string name"},
    {"DuplicateId", R"({"objects": [{"name": "A", "id": "a"}, {"name": "B", "id": "a"}]})",
     "test.json: B: id: the id \"a\" is used twice"},
    {"BadTransform", R"({"objects": [{"name": "A", "transform": {"position": [0, 0, 0], "spin": 1}}]})",
     "test.json: A: transform.spin: unknown field"},
    {"EnabledOnNothing", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "enabled": 1}]}]})",
     "test.json: A: Sample.enabled: expected true or false on a behaviour"},
    {"BeyondDouble", R"({"objects": [{"name": "A", "transform": {"position": [1e400, 0, 0]}}]})",
     "test.json: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
    {"BeyondFloatInVector", R"({"objects": [{"name": "A", "transform": {"position": [0, 1e39, 0]}}]})",
     "test.json: A: transform.position: [1]: 1e+39 is beyond the range of a float"},
    {"BeyondFloatInField",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "speed": -4e38}]}]})",
     "test.json: A: Sample.speed: -4e+38 is beyond the range of a float"},
    {"BeyondFloatInColour", R"({"objects": [{"name": "A", "components": [{"type": "Sample",
       "tint": [1, 1, 1, 1e300]}]}]})",
     "test.json: A: Sample.tint: [3]: 1e+300 is beyond the range of a float"},
    {"HugeUnsignedForInt",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 18446744073709551615}]}]})",
     "test.json: A: Sample.count: expected an integer, not 18446744073709551615"},
    {"LayerTooHigh", R"({"objects": [{"name": "A", "layer": 32}]})",
     "test.json: A: layer: expected an integer 0..31, not 32"},
    {"LayerWrapsInt", R"({"objects": [{"name": "A", "layer": 4294967297}]})",
     "test.json: A: layer: expected an integer 0..31, not 4294967297"},
    {"LayerNegative", R"({"objects": [{"name": "A", "layer": -1}]})",
     "test.json: A: layer: expected an integer 0..31, not -1"},
    {"TemplateClimbsOut", R"({"objects": [{"template": "../scenes/menu"}]})",
     "test.json: ../scenes/menu: template: template name \"../scenes/menu\" must name a file inside the "
     "templates folder"},
    {"TemplateAbsolute",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "spawn": "/etc/passwd"}]}]})",
     "test.json: A: Sample.spawn: template name \"/etc/passwd\" must name a file inside the templates "
     "folder"},
    {"ControlCharactersInAName", "{\"objects\": [{\"name\": \"A\\u001b[2J\\u0007\", \"layer\": 40}]}",
     "test.json: A\\x1b[2J\\x07: layer: expected an integer 0..31, not 40"},
    {"TemplateNul",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "spawn": "a\u0000b"}]}]})",
     "test.json: A: Sample.spawn: template name \"a\\x00b\" must name a file inside the templates folder"},
};

// Joins the scene fixture with a parameter, so a bad case runs as its own test with a fresh
// SetUp().
class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

// Control characters from the input are expected in escaped form, so an escape byte in an object's
// name appears as \x1b and the message stays printable on one line.
TEST_P(SceneFileErrors, NameFileObjectAndField) {
  std::string error;
  EXPECT_FALSE(load(GetParam().json, error));
  // Compares as many characters as the expected text has. The NotJson case relies on this, since
  // the parser's own detail may follow "not valid JSON".
  EXPECT_EQ(error.substr(0, std::string(GetParam().error).size()), GetParam().error) << error;
  // Matters for failures that come late: with DuplicateId, object A is fine and the error arises
  // at B, yet A must not remain in the scene.
  EXPECT_TRUE(world().activeScene().roots().empty()) << "a failed load leaves nothing half-built";
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFileErrors, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// Deep nesting is refused before anything follows it by recursion, however it is spelt.
TEST_F(SceneFileTest, NestingTooDeepIsOneLineNotAStackOverflow) {
  // Two shapes are tried: objects nested through "children", and bare brackets inside a field's
  // value. The second would get past a limit that counted scene objects alone.
  const int kDeep = 100000;
  std::string children = R"({"objects": [)";
  for (int i = 0; i < kDeep; ++i) children += R"({"name": "A", "children": [)";
  for (int i = 0; i < kDeep; ++i) children += "]}";
  children += "]}";
  const std::string array = R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": )" +
                            std::string(kDeep, '[') + std::string(kDeep, ']') + "}]}]}";
  for (const std::string& text : {children, array}) {
    std::string error;
    EXPECT_FALSE(load(text, error));
    EXPECT_EQ(error, "test.json: (file): nested more than 128 arrays and objects deep");
  }
  // Within the bound, deep trees still load.
  std::string fine = R"({"objects": [)";
  // Depth here is 2 for the outer object and its array plus 2 for each of the 50 levels, 102 in
  // total and under the limit of 128.
  for (int i = 0; i < 50; ++i) fine += R"({"name": "A", "children": [)";
  for (int i = 0; i < 50; ++i) fine += "]}";
  fine += "]}";
  std::string error;
  EXPECT_TRUE(load(fine, error)) << error;
}

TEST_F(SceneFileTest, TemplatesThatIncludeThemselvesAreRefused) {
  const std::string dir = std::string(NW_BINARY_DIR) + "/scene_file_cycles";
  std::filesystem::create_directories(dir + "/templates");
  // Writes a template whose root R has a Sample that spawns another template, so loading one file
  // leads on to the next.
  auto write = [&](const std::string& name, const std::string& spawn) {
    std::ofstream(dir + "/templates/" + name + ".json")
        << R"({"root": {"name": "R", "components": [{"type": "Sample", "spawn": ")" + spawn + R"("}]}})";
  };
  // "self" names itself directly, while "ping" and "pong" come back round after two files.
  write("self", "self");
  write("ping", "pong");
  write("pong", "ping");
  ContentRoot::set(dir);
  ContentRoot::setGenerated("");
  // Each template entered adds its file, object and field to the front part of the message, and
  // the chain in brackets shows the route. For "ping" the loader goes through pong.json and stops
  // on meeting "ping" again.
  const struct {
    const char* spawn;
    const char* error;
  } kCases[] = {
      {"self",
       "test.json: A: Sample.spawn: templates/self.json: R: Sample.spawn: template \"self\" includes itself "
       "(\"self\" -> \"self\")"},
      {"ping",
       "test.json: A: Sample.spawn: templates/ping.json: R: Sample.spawn: templates/pong.json: R: "
       "Sample.spawn: "
       "template \"ping\" includes itself (\"ping\" -> \"pong\" -> \"ping\")"},
  };
  for (const auto& c : kCases) {
    std::string error;
    EXPECT_FALSE(
        load(std::string(R"({"objects": [{"name": "A", "components": [{"type": "Sample", "spawn": ")") +
                 c.spawn + R"("}]}]})",
             error));
    EXPECT_EQ(error, c.error);
  }
  // The content folders are static, so they are set again here for tests that run later in the
  // same process.
  ContentRoot::set("");
  ContentRoot::setGenerated(NW_BINARY_DIR "/content-gen");
}

TEST_F(SceneFileTest, WhatIsNotARegularFileIsOneLine) {
  const std::string dir = std::string(NW_BINARY_DIR) + "/scene_file_special";
  // Creates a directory whose name looks like a scene file, so the path exists and the refusal has
  // to come from its type.
  std::filesystem::create_directories(dir + "/folder.json");
  ContentRoot::set(dir);
  // loadSceneNow() takes a position in this list: 0 is the directory and 1 the device. /dev/zero
  // supplies bytes without end, so reading it to the end would not finish; the load has to be
  // refused by file type.
  SceneFiles::useBuildList({"folder.json", "/dev/zero"});
  std::string error;
  EXPECT_FALSE(world().loadSceneNow(0, &error));
  EXPECT_EQ(error, "folder.json: is a directory, not a file");
  EXPECT_FALSE(world().loadSceneNow(1, &error));
  EXPECT_EQ(error, "/dev/zero: is not a regular file");
  ContentRoot::set("");
}

TEST_F(SceneFileTest, BuildListLoadsFilesAndReportsMissingOnes) {
  const std::string dir = std::string(NW_BINARY_DIR) + "/scene_file_test";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir + "/one.json") << R"({"objects": [{"name": "Hello"}]})"; }
  ContentRoot::set(dir);
  // The list accepts a file that does not exist; the error comes when scene 1 is loaded, after
  // scene 0 has loaded normally.
  SceneFiles::useBuildList({"one.json", "missing.json"});
  std::string error;
  ASSERT_TRUE(world().loadSceneNow(0, &error)) << error;
  EXPECT_NE(world().find("Hello"), nullptr);
  EXPECT_FALSE(world().loadSceneNow(1, &error));
  EXPECT_EQ(error, "missing.json: cannot be read");
  ContentRoot::set("");
}

}  // namespace
}  // namespace nw
