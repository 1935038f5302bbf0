#include "src/game/comfort/key_bindings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/platform/settings_command.h"
#include "src/game/comfort/binding_row.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

class KeyBindingsTest : public nw::test::WorldTest {
 protected:
  nw::test::TempDir dir;

  void SetUp() override {
    WorldTest::SetUp();
    Input::reset();
    registerInputComponents();
    registerKeyBindings();
    ASSERT_TRUE(Settings::open(storeFile()));
  }
  void TearDown() override {
    KeyBindings::endCapture();
    KeyBindings::holdDefaults(false);
    Settings::close();
    Input::reset();
    WorldTest::TearDown();
  }
  std::string storeFile() const { return dir.file("settings.db"); }
  void restart() {
    Settings::close();
    Input::reset();  // a fresh process: the engine's axes start on their own defaults
    ASSERT_TRUE(Settings::open(storeFile()));
  }
  /// The axis value while `key` is held (pressed for a frame, read, released).
  float axisWith(KeyCode key, const char* axis) {
    Input::pressKey(key);
    step();
    const float v = Input::getAxis(axis);
    Input::releaseKey(key);
    step();
    step();
    return v;
  }
};

// Every action rebound to a key (and some to a controller button): stored under its own "comfort." key,
// read back after a restart and in force (walking through the engine's axes, the shortcuts by actionOf);
// the old keys stop meaning the action; the maintainer's reset brings the defaults back.
TEST_F(KeyBindingsTest, RebindsAreStoredReadBackAfterARestartAndApplied) {
  struct Case {
    GameAction action;
    KeyCode key;
    const char* keysKey;
    const char* stored;
    KeyCode oldKey;
    const char* axis;  // walking: the axis the key pushes, and which way
    float push;
  };
  const Case cases[] = {
      {GameAction::Forward, KeyCode::I, "comfort.keys.forward", "I", KeyCode::W, "Vertical", 1},
      {GameAction::Back, KeyCode::K, "comfort.keys.back", "K", KeyCode::S, "Vertical", -1},
      {GameAction::Left, KeyCode::J, "comfort.keys.left", "J", KeyCode::A, "Horizontal", -1},
      {GameAction::Right, KeyCode::L, "comfort.keys.right", "L", KeyCode::D, "Horizontal", 1},
      {GameAction::Use, KeyCode::F, "comfort.keys.use", "F", KeyCode::E, nullptr, 0},
      {GameAction::Map, KeyCode::Tab, "comfort.keys.map", "Tab", KeyCode::M, nullptr, 0},
      {GameAction::Pause, KeyCode::P, "comfort.keys.pause", "P", KeyCode::Escape, nullptr, 0},
      {GameAction::FullScreen, KeyCode::F10, "comfort.keys.fullScreen", "F10", KeyCode::F11, nullptr, 0},
  };
  for (const Case& c : cases)
    ASSERT_EQ(KeyBindings::rebind(c.action, c.key).outcome, KeyBindings::Outcome::Bound) << c.keysKey;
  // Controller buttons have slots of their own: the keys stay.
  ASSERT_EQ(KeyBindings::rebind(GameAction::Use, KeyCode::PadX).outcome, KeyBindings::Outcome::Bound);
  ASSERT_EQ(KeyBindings::rebind(GameAction::Forward, KeyCode::PadRightShoulder).outcome,
            KeyBindings::Outcome::Bound);
  restart();
  step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysKey);
    EXPECT_EQ(KeyBindings::keysKey(c.action), c.keysKey);
    EXPECT_EQ(Settings::getString(c.keysKey), c.stored);
    EXPECT_EQ(KeyBindings::current(c.action).keys, std::vector<KeyCode>{c.key});
    EXPECT_EQ(KeyBindings::actionOf(c.key), c.action);
    EXPECT_NE(KeyBindings::actionOf(c.oldKey), c.action) << "the old key still means it";
    if (c.axis) {
      EXPECT_EQ(axisWith(c.key, c.axis), c.push);
      EXPECT_EQ(axisWith(c.oldKey, c.axis), 0);
    }
  }
  EXPECT_EQ(Settings::getString("comfort.button.use"), "PadX");
  EXPECT_EQ(KeyBindings::actionOf(KeyCode::PadX), GameAction::Use);
  EXPECT_EQ(KeyBindings::actionOf(KeyCode::PadA), std::nullopt);
  EXPECT_EQ(KeyBindings::describe(GameAction::Use), "F · PadX");
  EXPECT_EQ(axisWith(KeyCode::PadRightShoulder, "Vertical"), 1);
  EXPECT_EQ(axisWith(KeyCode::PadLeft, "Horizontal"), -1) << "the direction pad kept its default";

  Settings::close();
  std::ostringstream out, err;
  ASSERT_EQ(runSettingsCommand({"reset"}, dir.path(), out, err), 0) << err.str();
  ASSERT_TRUE(Settings::open(storeFile()));
  step();
  for (GameAction a : KeyBindings::actions()) {
    SCOPED_TRACE(enumNames(a)[static_cast<size_t>(a)]);
    EXPECT_FALSE(Settings::hasKey(KeyBindings::keysKey(a)));
    EXPECT_FALSE(Settings::hasKey(KeyBindings::buttonKey(a)));
    EXPECT_EQ(KeyBindings::current(a), KeyBindings::defaults(a));
  }
  EXPECT_EQ(axisWith(KeyCode::W, "Vertical"), 1);
  EXPECT_EQ(axisWith(KeyCode::I, "Vertical"), 0);
}

TEST_F(KeyBindingsTest, AKeyAnotherActionHasIsRefusedAndUnreadableStoredValuesAreTheDefaults) {
  const KeyBindings::RebindResult taken = KeyBindings::rebind(GameAction::Map, KeyCode::Space);
  EXPECT_EQ(taken.outcome, KeyBindings::Outcome::Taken);
  EXPECT_EQ(taken.holder, GameAction::Use);
  EXPECT_EQ(KeyBindings::rebind(GameAction::Use, KeyCode::PadStart).holder, GameAction::Pause);
  EXPECT_EQ(KeyBindings::rebind(GameAction::Map, KeyCode::Escape).outcome, KeyBindings::Outcome::Refused);
  EXPECT_FALSE(Settings::hasKey("comfort.keys.map"));
  EXPECT_FALSE(Settings::hasKey("comfort.button.use"));
  // Its own key again is no conflict.
  EXPECT_EQ(KeyBindings::rebind(GameAction::Map, KeyCode::M).outcome, KeyBindings::Outcome::Bound);

  // Written by hand: names that are not keys, a button in the keys' place, a key in the button's.
  Settings::setString("comfort.keys.forward", "W Banana");
  Settings::setString("comfort.keys.back", "PadB");
  Settings::setString("comfort.button.map", "Q");
  Settings::setInt("comfort.keys.left", 3);
  Settings::setString("comfort.button.fullScreen", "PadBack");
  for (GameAction a : {GameAction::Forward, GameAction::Back, GameAction::Map, GameAction::Left})
    EXPECT_EQ(KeyBindings::current(a), KeyBindings::defaults(a)) << enumNames(a)[static_cast<size_t>(a)];
  EXPECT_EQ(KeyBindings::actionOf(KeyCode::PadBack), GameAction::FullScreen);
}

// A run that replays a script holds the defaults: the stored rebinds mean nothing until the hold ends.
TEST_F(KeyBindingsTest, HeldDefaultsActWhateverIsStored) {
  ASSERT_EQ(KeyBindings::rebind(GameAction::Forward, KeyCode::I).outcome, KeyBindings::Outcome::Bound);
  ASSERT_EQ(KeyBindings::rebind(GameAction::Map, KeyCode::K).outcome, KeyBindings::Outcome::Bound);
  KeyBindings::holdDefaults(true);
  step();
  EXPECT_EQ(KeyBindings::actionOf(KeyCode::M), GameAction::Map);
  EXPECT_EQ(KeyBindings::actionOf(KeyCode::K), std::nullopt);
  EXPECT_EQ(axisWith(KeyCode::W, "Vertical"), 1);
  EXPECT_EQ(axisWith(KeyCode::I, "Vertical"), 0);
  EXPECT_EQ(Settings::getString("comfort.keys.map"), "K") << "the store keeps what the player chose";
  EXPECT_EQ(KeyBindings::describe(GameAction::Map), "K · PadY") << "the controls screen shows the choice";
  KeyBindings::holdDefaults(false);
  step();
  EXPECT_EQ(KeyBindings::actionOf(KeyCode::K), GameAction::Map);
  EXPECT_EQ(axisWith(KeyCode::I, "Vertical"), 1);
}

// The controls screen's line: pressed, it waits; a taken key is refused and named, Esc cancels, a free key
// or button is bound and the line shows it.
TEST_F(KeyBindingsTest, ALineWaitsForTheNextKeyRefusesATakenOneAndEscCancels) {
  SceneObject* o = make("MapBindingRow");
  auto* row = o->addComponent<BindingRow>();
  row->action = GameAction::Map;
  SceneObject* v = make("Value", o);
  auto* value = v->addComponent<Text>();
  row->value = value;
  wake();
  step();
  EXPECT_EQ(value->text, "M · PadY");

  row->Rebind();
  step();
  EXPECT_EQ(KeyBindings::capturing(), GameAction::Map);
  EXPECT_EQ(value->text, "Press a key or button (Esc cancels)");
  Input::tapKey(KeyCode::E);
  step();
  EXPECT_EQ(value->text, "E is taken by: Door, hide, pick up");
  EXPECT_EQ(KeyBindings::capturing(), GameAction::Map) << "still waiting";
  Input::tapKey(KeyCode::Escape);
  step();
  EXPECT_EQ(KeyBindings::capturing(), std::nullopt);
  EXPECT_EQ(value->text, "M · PadY");
  EXPECT_FALSE(Settings::hasKey("comfort.keys.map"));

  row->Rebind();
  Input::tapKey(KeyCode::PadLeftShoulder);
  step();
  row->Rebind();
  step(2);
  Input::tapKey(KeyCode::N);
  step();
  EXPECT_EQ(KeyBindings::capturing(), std::nullopt);
  EXPECT_EQ(value->text, "N · PadLeftShoulder");
  EXPECT_EQ(Settings::getString("comfort.keys.map"), "N");
  EXPECT_EQ(Settings::getString("comfort.button.map"), "PadLeftShoulder");

  // Leaving the screen while a line waits stops the wait.
  row->Rebind();
  o->setActive(false);
  EXPECT_EQ(KeyBindings::capturing(), std::nullopt);
}

}  // namespace
}  // namespace nw::game
