/*
 * Tests the comfort settings by way of their stored values, against a real settings file in a
 * temporary directory. The first test sends every option through one round: set, close and reopen
 * the store, read back, check the effect, then read and clear the same file with the settings
 * command. The second writes bad values straight into the store and then steps options past their
 * ends. The settings and the audio system are reached through static calls and a shared instance,
 * so what one test leaves there would reach the next unless the fixture puts it back.
 */
#include "src/game/comfort/comfort_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/platform/settings.h"
#include "engine/platform/settings_command.h"
#include "engine/render/camera.h"
#include "src/game/comfort/comfort_view.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

// Gives each test a store file of its own, open from SetUp() until TearDown().
class ComfortSettingsTest : public nw::test::WorldTest {
 protected:
  nw::test::TempDir dir;

  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(Settings::open(storeFile()));
  }
  // The store is closed before apply() runs, so that apply() works from the defaults and not from
  // what this test stored.
  void TearDown() override {
    Settings::close();
    ComfortSettings::apply();  // the engine's volumes back at the defaults for the next test
    WorldTest::TearDown();
  }
  std::string storeFile() const { return dir.file("settings.db"); }
  /// The game closes and starts again on the same data directory.
  void restart() {
    // Only the store is closed and reopened. The audio system and the scene's objects live on, so
    // the checks after a restart read the same camera and audio instance as before it.
    Settings::close();
    ASSERT_TRUE(Settings::open(storeFile()));
  }
};

TEST_F(ComfortSettingsTest, EachSettingIsStoredUnderItsOwnKeyReadBackAfterARestartAndApplied) {
  // Declared outside the block because the field of view case captures it by reference and the end
  // of the test reads it again.
  Camera* camera = nullptr;
  {
    SceneObject* eyes = make("MainCamera");
    camera = eyes->addComponent<Camera>();
    eyes->addComponent<ComfortView>();
    wake();
  }
  AudioSystem& audio = AudioSystem::instance();
  // One option's round: the value given to set(), the key it must land under, its printed text and
  // a check of what it changes in the game.
  struct Case {
    ComfortOption option;
    float value;
    const char* key;
    const char* stored;  // as `nightward settings get` prints it
    std::function<void()> applied;
  };
  const Case cases[] = {
      {ComfortOption::MasterVolume, 0.3f, "comfort.masterVolume", "0.3",
       [&] { EXPECT_NEAR(audio.masterVolume(), 0.3f, 1e-6f); }},
      {ComfortOption::EffectsVolume, 0.5f, "comfort.effectsVolume", "0.5",
       [&] { EXPECT_NEAR(audio.busVolume(AudioBus::Effects), 0.5f, 1e-6f); }},
      {ComfortOption::AmbienceVolume, 0, "comfort.ambienceVolume", "0",
       [&] { EXPECT_EQ(audio.busVolume(AudioBus::Ambience), 0); }},
      {ComfortOption::LookSensitivity, 2, "comfort.lookSensitivity", "2",
       [] { EXPECT_EQ(ComfortSettings::lookSensitivity(), 2); }},
      {ComfortOption::FieldOfView, 90, "comfort.fieldOfView", "90",
       [&] {
         // A frame runs before the camera is read, so that the component beside it has had its
         // turn to hand over the stored angle.
         step(1);
         EXPECT_EQ(camera->fieldOfView, 90);
       }},
      {ComfortOption::HeadBob, 1, "comfort.headBob", "1",
       [] { EXPECT_EQ(ComfortSettings::headBobScale(), 0.5f); }},
      {ComfortOption::Captions, 1, "comfort.captions", "1",
       [] { EXPECT_TRUE(ComfortSettings::captionsOn()); }},
      {ComfortOption::CaptionSize, 2, "comfort.captionSize", "2",
       [] { EXPECT_GT(ComfortSettings::captionFontSize(), 30); }},
      {ComfortOption::FullScreen, 1, "comfort.fullScreen", "1",
       [] { EXPECT_TRUE(ComfortSettings::fullScreen()); }},
      {ComfortOption::ViewScale, 0.7f, "comfort.viewScale", "0.7",
       [] { EXPECT_NEAR(ComfortSettings::viewScaleFloor(), 0.7f, 1e-6f); }},
      {ComfortOption::ViewAdaptive, 0, "comfort.viewAdaptive", "0",
       [] { EXPECT_FALSE(ComfortSettings::viewAdaptive()); }},
      {ComfortOption::Language, 1, "comfort.language", "zh",
       [] {
         EXPECT_EQ(ComfortSettings::language(), ComfortLanguage::Chinese);
         // Relies on the head bob case: its stored 1 is still in place, the same setting that
         // gives a scale of 0.5, so its text is now the Chinese for half.
         EXPECT_EQ(ComfortSettings::valueText(ComfortOption::HeadBob), "一半");
       }},
  };
  // All options are set before any is read, so two options sharing a key would show up as a wrong
  // value in one of them.
  for (const Case& c : cases) ComfortSettings::set(c.option, c.value);
  restart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ComfortSettings::info(c.option).key, std::string(c.key));
    EXPECT_TRUE(std::string_view(c.key).starts_with(ComfortSettings::kKeyPrefix));
    EXPECT_NEAR(ComfortSettings::get(c.option), c.value, 1e-6f);
    c.applied();
  }
  // The command is given the directory and not the open store, so the game's side lets go of the
  // file first.
  Settings::close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::ostringstream out, err;
    EXPECT_EQ(runSettingsCommand({"get", c.key}, dir.path(), out, err), 0) << err.str();
    EXPECT_EQ(out.str(), std::string(c.stored) + "\n");
  }

  // The maintainer's reset clears them with the rest; the game then runs on the defaults.
  std::ostringstream out, err;
  ASSERT_EQ(runSettingsCommand({"reset"}, dir.path(), out, err), 0) << err.str();
  ASSERT_TRUE(Settings::open(storeFile()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_FALSE(Settings::hasKey(c.key));
    EXPECT_EQ(ComfortSettings::get(c.option), ComfortSettings::info(c.option).def);
  }
  // The test calls neither set() nor apply() after the reset, yet the volume has to be back from
  // 0.3 to 1.
  EXPECT_EQ(audio.masterVolume(), 1);
  step(1);
  EXPECT_EQ(camera->fieldOfView, 65);
}

TEST_F(ComfortSettingsTest, StoredValuesOutsideTheRangeAreHeldToItAndStepsStopOrGoRound) {
  // Written by hand with the settings command: the game keeps to what it can show.
  Settings::setInt("comfort.fieldOfView", 170);
  Settings::setFloat("comfort.masterVolume", -2);
  Settings::setString("comfort.language", "xx");
  Settings::setString("comfort.headBob", "full");  // the wrong type reads as missing
  // 170 reads as the upper end, 100, and -2 as the lower end, 0. An unknown language code gives
  // English, and the mistyped head bob gives its default, full scale.
  EXPECT_EQ(ComfortSettings::fieldOfView(), 100);
  EXPECT_EQ(ComfortSettings::masterVolume(), 0);
  EXPECT_EQ(ComfortSettings::language(), ComfortLanguage::English);
  EXPECT_EQ(ComfortSettings::headBobScale(), 1);

  struct Case {
    ComfortOption option;
    float from;
    int direction;
    float to;
    const char* shown;
  };
  // Amounts stop at their ends: 85 goes up by 5 to 90, but 100 stays at 100. Choices go round:
  // head bob 2 steps up to 0, and 0 steps down to 2. The expected texts are English, which holds
  // because the one case that sets another language steps back to English before its text is read.
  const Case cases[] = {
      {ComfortOption::FieldOfView, 85, 1, 90, "90°"},   {ComfortOption::FieldOfView, 100, 1, 100, "100°"},
      {ComfortOption::FieldOfView, 60, -1, 60, "60°"},  {ComfortOption::MasterVolume, 0.9f, 1, 1, "100%"},
      {ComfortOption::MasterVolume, 0.1f, -1, 0, "0%"}, {ComfortOption::LookSensitivity, 1, -1, 0.75f, "75%"},
      {ComfortOption::HeadBob, 2, 1, 0, "Off"},         {ComfortOption::HeadBob, 0, -1, 2, "Full"},
      {ComfortOption::Captions, 0, 1, 1, "On"},         {ComfortOption::Language, 1, 1, 0, "English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ComfortSettings::info(c.option).key) + " from " + std::to_string(c.from));
    ComfortSettings::set(c.option, c.from);
    ComfortSettings::step(c.option, c.direction);
    // Compared with a tolerance because steps on values such as 0.9 and 0.1 are not exact in
    // float.
    EXPECT_NEAR(ComfortSettings::get(c.option), c.to, 1e-6f);
    EXPECT_EQ(ComfortSettings::valueText(c.option), c.shown);
  }
}

}  // namespace
}  // namespace nw::game
