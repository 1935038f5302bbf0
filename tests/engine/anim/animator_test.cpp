/*
 * Runs Animator against small controllers written in JSON and checks which state it is in, when it
 * changes state and which events it calls. Most timing checks share one pattern: start a state,
 * step the world in frames of fixed length, then compare the state and the times a listener noted
 * with values worked out by hand. Controllers are parsed from text or loaded from files, and parse
 * errors are compared as whole strings. The last test takes the full path from a scene file,
 * through the controller's name, to a running animator.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/register_anim.h"
#include "engine/content/scene_file.h"
#include "engine/core/clock.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// A monster's controller: idle, a walk driven by "Walking" with two footfalls per cycle, a turn that goes
// back to idle when it ends.
constexpr const char* kMonster = R"({
  "parameters": {"Walking": false, "Angry": true},
  "defaultState": "idle",
  "states": [
    {"name": "walk", "length": 1, "loop": true,
     "events": [{"time": 0.75, "function": "PlayFootStep", "argument": "right"},
                {"time": 0.25, "function": "PlayFootStep", "argument": "left"}]},
    {"name": "idle", "length": 2, "loop": true},
    {"name": "left_turn_2", "length": 1.5,
     "events": [{"time": 0, "function": "Mark", "argument": "turn start"},
                {"time": 1.5, "function": "Mark", "argument": "turn end"}]}
  ],
  "transitions": [
    {"from": "idle", "to": "walk", "when": {"Walking": true}},
    {"from": "walk", "to": "idle", "when": {"Walking": false}},
    {"from": "left_turn_2", "to": "idle", "exitTime": 1}
  ]})";

// A quarter second is 16 of these frames, and the 1.5 s turn is 96.
constexpr float kDt = 1.0f / 64;  // exact in binary, so event times land on frame ends

// Sits on the animator's object and notes each event it is sent, with its argument and the game
// time, so tests can check order and timing together. The two names it registers are the functions
// named by the events in kMonster; any other function finds no receiver here.
class Listener : public Behaviour {
 public:
  NW_COMPONENT(Listener)
  template <class V>
  void reflect(V&) {}
  struct Heard {
    std::string what;
    float at;  // game seconds since `since`
  };
  void awake() override {
    registerMessage("PlayFootStep", [this](const std::string& foot) {
      heard.push_back({foot, Time::time() - since});
    });
    registerMessage("Mark", [this](const std::string& text) {
      heard.push_back({text, Time::time() - since});
    });
  }
  std::vector<Heard> heard;
  // Times are kept relative to this, so a test that starts several states in a row can expect the
  // same figures each time.
  float since = 0;
};

class AnimatorTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    std::string error;
    controller = AnimatorController::parse(kMonster, "monster.json", error);
    ASSERT_NE(controller, nullptr) << error;
    SceneObject* o = make("Monster");
    listener = o->addComponent<Listener>();
    animator = o->addComponent<Animator>();
    // Set before wake(), so the animator is already in its default state when a test body begins,
    // without a step.
    animator->controller = controller;
    wake();
  }
  /// Plays a state now and measures what the listener hears from here.
  void playNow(const char* state) {
    // Old entries go first and the start time is taken before playing, so what is heard belongs to
    // this run only.
    listener->heard.clear();
    listener->since = Time::time();
    // The explicit 0 restarts the state even if the animator is already in it; play() without a
    // time would carry on from where it was. A failed assertion here leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(animator->play(state, 0.0f));
  }
  std::shared_ptr<AnimatorController> controller;
  Animator* animator = nullptr;
  Listener* listener = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTransitions) {
  EXPECT_EQ(animator->currentStateName(), "idle") << "the default state, not the first one";
  EXPECT_FALSE(animator->getBool("Walking"));
  EXPECT_TRUE(animator->getBool("Angry")) << "defaults come from the controller";
  animator->setBool("Walking", true);
  EXPECT_TRUE(animator->getBool("Walking"));
  step();
  EXPECT_EQ(animator->currentStateName(), "walk");
  animator->setBool("Walking", false);
  step();
  EXPECT_TRUE(animator->isInState("idle"));

  // From here on the names are unknown to the controller. Each such call must leave the animator
  // as it was: the parameter reads false, play() returns false and the state stays idle.
  LogCapture log;
  animator->setBool("Running", true);
  animator->setBool("Running", true);
  EXPECT_FALSE(animator->getBool("Running"));
  EXPECT_FALSE(animator->play("run"));
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_EQ(log.count("Animator \"Monster\": no parameter \"Running\""), 1) << "a repeated mistake logs once";
  EXPECT_TRUE(log.contains("Animator \"Monster\": no state \"run\""));
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndReplayingTheCurrentStateContinuesIt) {
  animator->setBool("Walking", true);  // or the walk would leave for idle on its first frame
  animator->play("walk");
  EXPECT_EQ(animator->currentStateName(), "walk");
  // 16 frames of 1/64 s bring the state to 0.25 s.
  step(16, kDt);
  EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);
  animator->play("walk");
  EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f) << "playing the state it is in does not restart it";
  // A time given explicitly is obeyed even for the current state, so this jumps from 0.25 to 0.5.
  animator->play("walk", 0.5f);
  EXPECT_FLOAT_EQ(animator->stateTime(), 0.5f);
}

TEST_F(AnimatorTest, TurnReturnsToIdleAtItsEndScaledBySpeed) {
  struct Case {
    float speed;
    int framesToEnd;  // 1.5 s of animation at kDt per frame
  };
  // Speed scales how much animation a frame covers: at 2 a frame covers 1/32 s, so 1.5 s takes 48
  // frames; at 0.5 it covers 1/128 s and takes 192.
  for (Case c : {Case{1, 96}, Case{2, 48}, Case{0.5f, 192}}) {
    SCOPED_TRACE(c.speed);
    animator->speed = c.speed;
    playNow("left_turn_2");
    // Stopping one frame short and then taking a single step pins the change to the exact frame.
    step(c.framesToEnd - 1, kDt);
    EXPECT_EQ(animator->currentStateName(), "left_turn_2");
    // The turn's exitTime of 1 counts in lengths of the state, not in seconds: the turn leaves at
    // 1.5 s, its full length.
    step(1, kDt);
    EXPECT_EQ(animator->currentStateName(), "idle");
    ASSERT_EQ(listener->heard.size(), 2u);
    EXPECT_EQ(listener->heard[0].what, "turn start");
    EXPECT_FLOAT_EQ(listener->heard[0].at, kDt) << "an event at 0 fires with the state's first frame";
    // This event lies exactly at the state's length, so it falls on the same frame as the change
    // to idle and must still be called.
    EXPECT_EQ(listener->heard[1].what, "turn end");
    EXPECT_FLOAT_EQ(listener->heard[1].at, static_cast<float>(c.framesToEnd) * kDt);
  }
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesEveryCycle) {
  struct Case {
    float speed;
    std::vector<float> times;  // game seconds of the first four footfalls
  };
  // Footfalls lie at 0.25 and 0.75 of a one second cycle, so the second pair comes one cycle
  // later; at speed 2 all the times halve.
  const Case cases[] = {{1, {0.25f, 0.75f, 1.25f, 1.75f}}, {2, {0.125f, 0.375f, 0.625f, 0.875f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    animator->speed = c.speed;
    playNow("walk");
    // Must be set before the first step, or the walk's transition for a false "Walking" would take
    // it back to idle.
    animator->setBool("Walking", true);
    // Runs just up to the fourth footfall: 1.75 s is 112 frames at speed 1, and 0.875 s is 56 at
    // speed 2. The last event lands on the last frame, so a count of four also shows that none
    // came late.
    runFor(c.times.back(), kDt);
    ASSERT_EQ(listener->heard.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      // The controller lists the right foot first, at 0.75, yet the left one at 0.25 is heard
      // first: events follow their times, not their order in the file.
      EXPECT_EQ(listener->heard[i].what, i % 2 == 0 ? "left" : "right");
      EXPECT_FLOAT_EQ(listener->heard[i].at, c.times[i]);
    }
  }
  // One long step still calls every footfall it passes, in order.
  animator->speed = 1;
  playNow("walk");
  // Called directly, without stepping the world. 2.6 s passes footfalls at 0.25, 0.75, 1.25, 1.75
  // and 2.25; the next would be at 2.75, so five are heard and the fifth is a left one.
  animator->advance(2.6f);
  ASSERT_EQ(listener->heard.size(), 5u);
  EXPECT_EQ(listener->heard[4].what, "left");
}

TEST_F(AnimatorTest, NothingMovesAtTimeScaleZero) {
  playNow("walk");
  animator->setBool("Walking", true);
  // Eight frames are 0.125 s, short of the first footfall at 0.25, so the listener must still have
  // heard nothing after the freeze.
  step(8, kDt);
  const float t = animator->stateTime();
  Time::setTimeScale(0);
  // The condition for leaving the walk becomes true while time stands still. It has to wait, and
  // is taken on the first frame after the time scale returns to 1.
  animator->setBool("Walking", false);
  step(300, kDt);
  EXPECT_FLOAT_EQ(animator->stateTime(), t);
  EXPECT_EQ(animator->currentStateName(), "walk") << "no transition while frozen";
  EXPECT_TRUE(listener->heard.empty());
  Time::setTimeScale(1);
  step(1, kDt);
  EXPECT_EQ(animator->currentStateName(), "idle");

  // A disabled animator stands still too.
  playNow("walk");
  // "Walking" is still false, so an animator that ran would leave for idle at once; its state time
  // staying at 0 shows it did not advance.
  animator->setEnabled(false);
  step(64, kDt);
  EXPECT_FLOAT_EQ(animator->stateTime(), 0);
}

TEST_F(AnimatorTest, EventWithoutReceiverLogsOnce) {
  std::string error;
  auto c = AnimatorController::parse(
      R"({"states": [{"name": "a", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "Roar"}]}]})",
      "roar.json", error);
  ASSERT_NE(c, nullptr) << error;
  // The animator is already awake with another controller, and the swap puts it straight into the
  // new one's first state, with no step in between.
  animator->setController(c);
  EXPECT_EQ(animator->currentStateName(), "a") << "without a named default the first state";
  LogCapture log;
  // The one second loop passes 0.5 three times in 3 s, so the event fails to find a receiver three
  // times but is logged once.
  runFor(3, kDt);
  EXPECT_EQ(log.count("Animator \"Monster\": no receiver for the event \"Roar\" of state \"a\""), 1);
}

TEST(AnimatorControllerFile, MalformedControllersNameTheirFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Every message begins with the name handed to parse(), and states, events and transitions are
  // counted from 0. The whole text is compared, so a change of wording in the parser has to be
  // made here too.
  const Case cases[] = {
      {"{", "bad.json: not valid JSON"},
      {R"({"states": []})", "bad.json: \"states\" must be a non-empty array"},
      {R"({"states": [{"name": "a", "lenght": 1}]})", "bad.json: state 0: unknown key \"lenght\""},
      {R"({"states": [{"name": "a"}, {"name": "a"}]})", "bad.json: state 1: \"a\" twice"},
      {R"({"states": [{"name": "a", "length": 1, "events": [{"time": 2, "function": "F"}]}]})",
       "bad.json: state 0 event 0: \"time\" must lie within the state's length"},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
       "bad.json: transition 0: no state \"b\""},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "when": {"Run": true}}]})",
       "bad.json: transition 0: no parameter \"Run\""},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]})",
       "bad.json: transition 0: a transition needs \"when\" or \"exitTime\""},
      {R"({"parameters": {"Speed": 1}, "states": [{"name": "a"}]})",
       "bad.json: parameter \"Speed\": only bool parameters are supported"},
      {R"({"defaultState": "b", "states": [{"name": "a"}]})", "bad.json: no default state \"b\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AnimatorController::parse(c.text, "bad.json", error), nullptr) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(AnimatorControllerFile, EveryControllerOfTheGameLoads) {
  const std::filesystem::path dir = std::filesystem::path(NW_SOURCE_DIR) / "content" / "animators";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::string error;
    EXPECT_NE(AnimatorController::load(entry.path().string(), error), nullptr) << error;
  }
  // Without this the test would pass on a folder holding no controllers, since the loop would
  // check nothing.
  EXPECT_GT(files, 0);
}

TEST(AnimatorControllerFile, MonsterWalkCallsItsFootstepsAndTurnsEndInIdle) {
  std::string error;
  auto c = AnimatorController::load(NW_SOURCE_DIR "/content/animators/monster.json", error);
  ASSERT_NE(c, nullptr) << error;
  ASSERT_GE(c->findParameter("Walking"), 0);
  const AnimatorState& walk = c->states[static_cast<size_t>(c->findState("walk"))];
  EXPECT_TRUE(walk.loop);
  EXPECT_FALSE(walk.events.empty());
  for (const AnimationEvent& e : walk.events) EXPECT_EQ(e.function, "PlayFootStep");
  for (const char* turn : {"left_turn_2", "right_turn_2"}) {
    SCOPED_TRACE(turn);
    const int i = c->findState(turn);
    ASSERT_GE(i, 0);
    const auto& transitions = c->states[static_cast<size_t>(i)].transitions;
    // Asserted before the element is read. The transitions hang on the state they leave and hold
    // their target as an index, which is why it is compared with findState().
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0].to, c->findState("idle"));
    EXPECT_FLOAT_EQ(transitions[0].exitTime, 1);
  }
}

TEST(AnimatorSceneFile, SceneNamesTheControllerFile) {
  // This test has no fixture, so it clears the shared world and the asset cache itself, before it
  // starts and again at the end.
  World::reset();
  const std::filesystem::path dir = std::filesystem::path(NW_BINARY_DIR) / "anim_test_content";
  std::filesystem::create_directories(dir / "animators");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything loads it.
  std::ofstream(dir / "animators" / "monster.json") << kMonster;
  Assets::clearCache();
  registerAnimComponents(dir.string());
  World::get().beginScene("Test");
  std::string error;
  ASSERT_TRUE(SceneFiles::loadSceneText(
      R"({"objects": [{"name": "Nurse", "components": [{"type": "Animator", "controller": "monster", "speed": 2}]}]})",
      "level.json", World::get().activeScene(), error))
      << error;
  EXPECT_FALSE(SceneFiles::loadSceneText(
      R"({"objects": [{"name": "Nurse", "components": [{"type": "Animator", "controller": "nobody"}]}]})",
      "level.json", World::get().activeScene(), error));
  EXPECT_NE(error.find("nobody"), std::string::npos) << error;
  // A folder whose name ends in .json, so that the path for "folder" exists but is not a file.
  std::filesystem::create_directories(dir / "animators" / "folder.json");
  // The first name would lead back to the monster.json written above, so it is refused for its
  // form and not because the file is absent.
  const std::pair<const char*, std::string> kBadNames[] = {
      {"../animators/monster",
       "animator name \"../animators/monster\" must name a file inside the animators folder"},
      {"folder", (dir / "animators" / "folder.json").string() + ": is a directory, not a file"},
  };
  for (const auto& [name, expected] : kBadNames) {
    EXPECT_FALSE(SceneFiles::loadSceneText(std::string(R"({"objects": [{"name": "N", "components": [)") +
                                               R"({"type": "Animator", "controller": ")" + name + R"("}]}]})",
                                           "level.json", World::get().activeScene(), error));
    // The message leads from the scene file to the object, then the component and its field, and
    // only then gives the reason.
    EXPECT_EQ(error, "level.json: N: Animator.controller: " + expected);
  }
  World::get().wakeActiveScene();
  auto* animator = World::get().find("Nurse")->getComponent<Animator>();
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_FLOAT_EQ(animator->speed, 2);
  LogCapture log;  // the turn's events find no receiver here
  animator->play("left_turn_2");
  // At speed 2 the 1.5 s turn takes 0.75 s of game time, or 48 frames; the added half frame keeps
  // rounding from ending the run early.
  World::get().runFor(0.75f + kDt / 2, kDt);
  EXPECT_EQ(animator->currentStateName(), "idle");
  World::reset();
  Assets::clearCache();
}

}  // namespace
}  // namespace nw
