/*
 * Tests the way from a script's text to a finished run without a window. Text is parsed into
 * actions in time order, a player turns the actions that are due into clicks, keys, axes, touches
 * and messages, and a headless run loads a scene, steps it and reports through an exit code and a
 * stream. Input, the time scale, the log and a static frame counter are shared by the whole
 * process, so the fixtures and tests put them back. In the player tests the world is woken before
 * the first frame, and the times passed in only go forward.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner/headless.h"
#include "app/runner/input_script.h"
#include "app/runner/script_player.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/component_types.h"
#include "src/game/level/game_manager.h"
#include "support/world_fixture.h"

namespace nw::runner {
namespace {

namespace fs = std::filesystem;

TEST(InputScript, ReadsEveryActionInTimeOrder) {
  std::string error;
  auto script = parseInputScript(
      "# opening\n"
      "\n"
      "4 key E\n"
      "2.5 click Continue Button   # a name with a space\n"
      "3 axis Vertical -0.5\n"
      "2.5 drag 10 20 300 40.5 0.25\n",
      "s.txt", error);
  ASSERT_TRUE(script) << error;
  const auto& a = script->actions;
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].kind, ScriptAction::Kind::Click);
  EXPECT_EQ(a[0].name, "Continue Button");
  EXPECT_EQ(a[0].line, 4);
  EXPECT_EQ(a[1].kind, ScriptAction::Kind::Drag) << "same time: line order";
  EXPECT_EQ(a[1].from, Vec2(10, 20));
  EXPECT_EQ(a[1].to, Vec2(300, 40.5f));
  EXPECT_DOUBLE_EQ(a[1].duration, 0.25);
  EXPECT_EQ(a[2].kind, ScriptAction::Kind::Axis);
  EXPECT_EQ(a[2].name, "Vertical");
  EXPECT_FLOAT_EQ(a[2].value, -0.5f);
  EXPECT_EQ(a[3].kind, ScriptAction::Kind::Key);
  EXPECT_EQ(a[3].key, KeyCode::E);
}

TEST(InputScript, ABadLineIsNamedWithItsNumber) {
  // Each row pairs a script with the start of the message it must give. Where a good line comes
  // first, as in the "soon" row, the number shows that the parser counts lines and does not just
  // report the first.
  const std::pair<const char*, const char*> cases[] = {
      {"1 key E\nsoon click Start\n", "s.txt:2: \"soon\" is not a time"},
      {"-1 key E\n", "s.txt:1: \"-1\" is not a time"},
      {"1\n", "s.txt:1: an action is missing"},
      {"1 jump\n", "s.txt:1: unknown action \"jump\""},
      {"1 click\n", "s.txt:1: expected \"TIME click NAME\""},
      {"1 axis Vertical\n", "s.txt:1: expected \"TIME axis NAME VALUE\""},
      {"1 axis Vertical 2\n", "s.txt:1: \"2\" is not an axis value"},
      {"1 key Banana\n", "s.txt:1: \"Banana\" is not a key name"},
      {"# fine\n1 drag 1 2 3 4\n", "s.txt:2: expected \"TIME drag X0 Y0 X1 Y1 SECONDS\""},
      {"1 drag 1 2 x 4 1\n", "s.txt:1: \"x\" is not a pixel position"},
      {"1 drag 1 2 3 4 -1\n", "s.txt:1: \"-1\" is not a duration"},
      {"1 axis Nope 1\n", "s.txt:1: \"Nope\" is not an axis (Horizontal or Vertical)"},
      {"1 axis vertical 1\n", "s.txt:1: \"vertical\" is not an axis"},
      {"1 send Chest\n", "s.txt:1: expected \"TIME send OBJECT METHOD [TEXT]\""},
      // Bytes from a binary file are quoted, never sent to the terminal as they are.
      {"\x7f"
       "ELF\x02\x01 \x1b[31m\n",
       "s.txt:1: \"\\x7fELF\\x02\\x01\" holds control characters or bytes"},
      {"1 click Start\xff\xfe\n", "s.txt:1: \"Start\\xff\\xfe\" holds control characters"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "1 key E\n",
       "s.txt:1: \"\\xef\\xbb\\xbf1\" holds control characters"},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(parseInputScript(text, "s.txt", error)) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the message is free: the "vertical" row leaves out the list of axes that the
    // "Nope" row spells out.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << "got: " << error;
  }
  std::string error;
  EXPECT_FALSE(loadInputScript("/nonexistent/script.txt", error));
  EXPECT_EQ(error, "/nonexistent/script.txt: cannot be read");
  // An endless stream is refused before a byte of it is read.
  EXPECT_FALSE(loadInputScript("/dev/zero", error));
  // The string still held the previous message when it was passed in, so an exact match also shows
  // that the loader replaces the text and does not append to it.
  EXPECT_EQ(error, "/dev/zero: is not a regular file");
}

// Only one mark is skipped: the table above has a script with two, and there the second is
// refused. The lines here end in \r\n, so the carriage return must not become part of a value
// either.
TEST(InputScript, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  std::string error;
  auto script = parseInputScript(
      "\xEF\xBB\xBF"
      "1 key E\r\n2 axis Horizontal -1\r\n",
      "s.txt", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->actions.size(), 2u);
  EXPECT_EQ(script->actions[0].key, KeyCode::E);
  EXPECT_EQ(script->actions[1].name, "Horizontal");
}

class ScriptPlayerTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Input::reset();
    registerInputComponents();
  }
  void TearDown() override { Input::reset(); }

  ScriptPlayer play(const std::string& text) {
    std::string error;
    auto script = parseInputScript(text, "s", error);
    EXPECT_TRUE(script) << error;
    return ScriptPlayer(
        std::move(*script),
        [this](const std::string& name) {
          // Each name is noted whether or not a button is hit. The answer then decides the line in
          // problems: Clicked gives none, Covered with a name says what is in the way, Covered
          // without one says out of reach, and the default answer says there is no active button.
          clicks.push_back(name);
          if (name == "Start") return ButtonTap{TapResult::Clicked, {}};
          if (name == "Under") return ButtonTap{TapResult::Covered, "HUD/Prompt"};
          if (name == "Away") return ButtonTap{TapResult::Covered, {}};
          return ButtonTap{};
        },
        [this](KeyCode key) { keys.push_back(key); }, problems);
  }
  /// One frame at `elapsed` seconds: the player goes first, then the frame.
  void frameAt(ScriptPlayer& p, double elapsed) {
    p.advance(elapsed);
    step();
  }

  std::vector<std::string> clicks;
  std::vector<KeyCode> keys;
  std::ostringstream problems;
};

TEST_F(ScriptPlayerTest, ActionsHappenWhenTheirTimeHasCome) {
  auto p = play(
      "0.1 click Start\n0.1 click Nowhere\n0.1 click Under\n0.1 click Away\n0.2 axis Vertical 1\n0.3 key "
      "E\n");
  wake();
  frameAt(p, 0.05);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);
  // An action is due once the elapsed time reaches its own, equality included. All four clicks
  // share 0.1 s and run in this one frame, in line order, and a failed click does not hold up
  // those after it.
  frameAt(p, 0.1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Start", "Nowhere", "Under", "Away"}));
  EXPECT_EQ(problems.str(),
            "input script line 2: no active button on an object named \"Nowhere\" at 0.1 s\n"
            "input script line 3: the button \"Under\" is covered by \"HUD/Prompt\" at 0.1 s\n"
            "input script line 4: the button \"Away\" is out of reach at 0.1 s\n");
  frameAt(p, 0.2);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1);
  EXPECT_TRUE(keys.empty());
  frameAt(p, 0.3);
  EXPECT_TRUE(Input::getKeyDown(KeyCode::E));
  EXPECT_EQ(keys, std::vector<KeyCode>{KeyCode::E}) << "a key also has its meaning in the game";
  frameAt(p, 0.35);
  EXPECT_FALSE(Input::getKey(KeyCode::E)) << "a key is pressed and released";
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1) << "an axis holds until changed";
  EXPECT_TRUE(p.finished());
}

namespace {
// Takes the message in awake, so the world must be woken before a script sends anything to it.
struct Inbox : Behaviour {
  NW_COMPONENT(Inbox)
  void awake() override {
    registerMessage("Say", [this](const std::string& text) { heard.push_back(text); });
  }
  std::vector<std::string> heard;
};
}  // namespace

TEST_F(ScriptPlayerTest, ASentMessageReachesTheEntryPointByNameWithItsText) {
  Inbox* inbox = make("Chest")->addComponent<Inbox>();
  auto p = play("0.1 send Chest Say  all is well \n0.1 send Chest Say\n0.2 send Nobody Say hi\n");
  wake();
  frameAt(p, 0.1);
  // The spaces around the text are dropped and those inside it kept. A send without text still
  // arrives, as an empty string.
  EXPECT_EQ(inbox->heard, (std::vector<std::string>{"all is well", ""}));
  frameAt(p, 0.2);
  EXPECT_EQ(problems.str(),
            "input script line 3: no active object named \"Nobody\" takes \"Say\" at 0.2 s\n");
}

TEST_F(ScriptPlayerTest, ADragMovesATouchFromStartToEnd) {
  auto p = play("0 drag 0 0 100 50 0.5\n");
  wake();
  frameAt(p, 0);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(0, 0));
  // Half of the 0.5 s has passed, so the touch is half way between the ends: (0 + 100) / 2 = 50
  // and (0 + 50) / 2 = 25.
  frameAt(p, 0.25);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(50, 25));
  EXPECT_FALSE(p.finished());
  frameAt(p, 0.5);
  ASSERT_EQ(Input::touchCount(), 1);
  // The touch still counts on the frame where it ends, so that the game can see it lift. It is
  // gone one frame later, and only then is the script finished.
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(100, 50));
  frameAt(p, 0.55);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(p.finished());
}

TEST_F(ScriptPlayerTest, OverlappingDragsUseTwoFingers) {
  auto p = play("0 drag 0 0 10 0 1\n0.5 drag 5 5 5 50 1\n");
  wake();
  frameAt(p, 0);
  frameAt(p, 0.5);
  ASSERT_EQ(Input::touchCount(), 2);
  // The second drag starts while the first is half done. Separate finger ids let the game tell
  // which touch moved.
  EXPECT_NE(Input::getTouch(0).fingerId, Input::getTouch(1).fingerId);
}

// 20,000 drags at once cost each new touch a search of all the others, every frame, for minutes; a screen
// takes ten fingers, and the rest are skipped with one line.
TEST_F(ScriptPlayerTest, DragsBeyondTenFingersAreSkippedWithOneLine) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "0 drag 0 0 100 100 0.5\n";
  text += "1 drag 5 5 10 10 0.1\n";
  auto p = play(text);
  wake();
  frameAt(p, 0);
  EXPECT_EQ(Input::touchCount(), static_cast<int>(ScriptPlayer::kMaxFingers));
  EXPECT_EQ(problems.str(),
            "input script line 11: more than 10 fingers at once at 0 s; drags beyond them are "
            "skipped\n");
  frameAt(p, 0.5);
  // This extra frame is needed because a touch that ends at 0.5 s is still counted in that frame.
  frameAt(p, 0.55);
  EXPECT_EQ(Input::touchCount(), 0);
  frameAt(p, 1);
  EXPECT_EQ(Input::touchCount(), 1) << "once fingers are free, drags start again";
}

// Freezes the game on its first frame: the run must still end on the unscaled clock.
class Freezer : public Behaviour {
 public:
  NW_COMPONENT(Freezer)
  static inline int frames = 0;
  template <class V>
  void reflect(V&) {}
  // The scale belongs to the whole process and stays 0 after the run, so TearDown sets it back to
  // 1. Updates go on at scale 0, which is what lets frames count them.
  void start() override { Time::setTimeScale(0); }
  void update() override { ++frames; }
};

// Ends the level under way on its tenth frame: won for "win", caught for "die".
class LevelEnder : public Behaviour {
 public:
  NW_COMPONENT(LevelEnder)
  std::string how;
  template <class V>
  void reflect(V& v) {
    // Ties the scene file's "how" key to the field, so that each case can choose its ending in the
    // JSON.
    v("how", how);
  }
  void update() override {
    // Acts on the tenth update alone; before and after it returns at once. At 1/60 s a frame that
    // is about 0.17 s, well inside the 0.5 s run. An empty "how" matches neither ending and lets
    // the time run out.
    if (++frames_ != 10) return;
    game::GameManager* gm = game::GameManager::Instance();
    if (how == "win") gm->LevelComplete(gm->gameLevel);
    if (how == "die") gm->GameOver();
  }

 private:
  int frames_ = 0;
};

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder. Ids
    // are reused, so anything left under this name is removed first.
    dir = fs::temp_directory_path() / ("nw-runner-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The scene files refer to components by these names, so both must be registered before a run
    // loads one.
    registerComponentType<Freezer>("Freezer");
    registerComponentType<LevelEnder>("LevelEnder");
    Freezer::frames = 0;
    std::ofstream(dir / "frozen.json") << R"({"objects":[{"name":"Ice","components":[{"type":"Freezer"}]}]})";
  }
  void TearDown() override {
    Time::setTimeScale(1);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::ostringstream err;
};

TEST_F(HeadlessRunTest, AFrozenGameStillEndsAndTheLevelIsStored) {
  RunOptions o;
  o.scene = (dir / "frozen.json").string();
  o.seconds = 1;
  o.level = 3;
  o.seed = 5;
  o.dataDir = (dir / "data").string();
  EXPECT_EQ(runHeadless(o, err), 0) << err.str();
  EXPECT_EQ(Freezer::frames, 60) << "one second of 1/60 s frames";
  // The run is over, so the store is opened afresh from its file: the level must have reached the
  // disk, not just memory.
  auto store = SettingsStore::open((dir / "data" / "settings.db").string());
  ASSERT_TRUE(store.store);
  EXPECT_EQ(store.store->getInt("Level"), 3);

  // The one second set above still stands, so stopping after 7 frames and not 60 shows that a
  // frame count ends the run first.
  o.frames = 7;
  Freezer::frames = 0;
  EXPECT_EQ(runHeadless(o, err), 0);
  EXPECT_EQ(Freezer::frames, 7);
}

// The run's last line says what happened, whatever the game's log does meanwhile.
TEST_F(HeadlessRunTest, TheLastLineSaysWhereTheRunEndedAndHow) {
  const struct {
    const char* how;
    const char* ending;
  } kCases[] = {
      {"", "at level 2: 0 gold, the time ran out"},
      {"win", "at level 2: 1000 gold, the player won level 2"},
      {"die", "at level 2: 0 gold, the player died in level 2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    const fs::path scene = dir / ("level_" + std::string(c.how) + ".json");
    // The pieces join around the ending: for "win" the file closes with "how":"win"}]}]}.
    std::ofstream(scene) << R"({"objects":[{"name":"Game","components":[{"type":"GameManager"},)"
                         << R"({"type":"LevelEnder","how":")" << c.how << R"("}]}]})";
    RunOptions o;
    // Each case has its own data folder, so nothing the winning run stores can reach the next one,
    // which expects 0 gold.
    o.dataDir = (dir / ("data_" + std::string(c.how))).string();
    o.scene = scene.string();
    o.level = 2;
    o.seconds = 0.5;
    std::ostringstream out;
    // With the log off for the rest of the run, the closing line can pass only if it reaches the
    // stream by another way.
    Log::disableForRest();  // as the ad bridge does in the building
    EXPECT_EQ(runHeadless(o, out), 0);
    Log::resetForTests();
    const std::string expected = "nightward: ran 0.5 s in " + scene.string() + " " + c.ending + "\n";
    // Only the end is compared, because other lines may come before it.
    EXPECT_TRUE(out.str().ends_with(expected)) << out.str();
    // Put back inside the loop, so that the next case starts at normal speed whatever the ended
    // level left behind.
    Time::setTimeScale(1);
  }
}

TEST_F(HeadlessRunTest, PicturesThatAreNotThereAreNamedWhenTheSceneLoads) {
  // The wall is inactive and must be named all the same, so the check cannot wait until something
  // is drawn. The second path climbs out of the sprites folder and gets a message of its own.
  std::ofstream(dir / "pictures.json") << R"({"objects":[
    {"name":"Wall","active":false,"components":[{"type":"MeshRenderer","material":{"texture":"no_such_wall"}}]},
    {"name":"Canvas","components":[{"type":"Image","sprite":"../../etc/passwd"}]}]})";
  RunOptions o;
  o.dataDir = (dir / "data").string();
  o.scene = (dir / "pictures.json").string();
  o.frames = 1;
  EXPECT_EQ(runHeadless(o, err), 0) << "a missing picture draws as plain colour; the run goes on";
  const std::string file = o.scene + ": ";
  EXPECT_NE(err.str().find("nightward: " + file +
                           "Wall: MeshRenderer.material.texture: no picture "
                           "\"no_such_wall\" ("),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("nightward: " + file +
                           "Canvas: Image.sprite: no picture \"../../etc/passwd\" inside "
                           "the sprites folder"),
            std::string::npos)
      << err.str();
}

TEST_F(HeadlessRunTest, BadScenesAndScriptsStopTheRun) {
  RunOptions o;
  o.dataDir = (dir / "data").string();
  o.scene = "9";
  // The exit code tells the two faults apart: 1 for a scene that cannot be loaded, 2 for a script
  // that cannot be read.
  EXPECT_EQ(runHeadless(o, err), 1);
  EXPECT_NE(err.str().find("Scene 9 is not in the build list"), std::string::npos) << err.str();

  std::ofstream(dir / "bad.txt") << "1 key E\n2 wave\n";
  // The scene goes back to a listed one, so that the script is all that can stop this run. The
  // stream still holds the first run's lines, which is why the message is searched for and not
  // compared whole.
  o.scene = "0";
  o.inputFile = (dir / "bad.txt").string();
  EXPECT_EQ(runHeadless(o, err), 2);
  EXPECT_NE(err.str().find("bad.txt:2: unknown action \"wave\""), std::string::npos) << err.str();
}

}  // namespace
}  // namespace nw::runner
