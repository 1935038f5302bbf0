// A run of the shipped game that ends in the middle of level 1, driven as `nightward --headless` drives it:
// leaving unloads the building with its hooks, so what its components write back on leaving is stored.

#include "scenario/building_scenario.h"

namespace nw::scenario {
namespace {

TEST_F(BuildingScenario, ARunEndingMidLevelStoresTheBoostersAndTheAdvertTimer) {
  Settings::setInt(game::keys::kSpeedUp, 1);
  Settings::setInt(game::keys::kSilent, 1);
  Settings::setFloat(game::keys::kTimerFromLastShow, 10);
  runner::RunOptions options;
  options.scene = "1";
  options.level = 1;
  options.seconds = 3;
  options.seed = 7;
  ASSERT_EQ(runGame(options,
                    "0.5 click TStartGameClose\n"
                    "1 click SpeedUpButton\n"),
            0)
      << runMessages.str();
  EXPECT_EQ(runMessages.str(),
            "nightward: ran 3.0 s in scenes/building.json at level 1: 0 gold, the time ran out\n")
      << "every scripted tap reached its button; the run's one line says how it ended";

  auto stored = storedAfterRun();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->getInt(game::keys::kTStartGame), 1);
  EXPECT_EQ(stored->getInt(game::keys::kSpeedUp, -1), 0) << "the booster in use is spent";
  EXPECT_EQ(stored->getInt(game::keys::kSilent, -1), 1) << "the one not used stays owned";
  EXPECT_EQ(stored->getInt(game::keys::kInvisible, -1), 0);
  ASSERT_TRUE(stored->hasKey(game::keys::kTimerFromLastShow));
  // 10 s before the run and the run's 3 s: the next start still keeps adverts 150 s apart.
  EXPECT_NEAR(stored->getFloat(game::keys::kTimerFromLastShow), 13.0f, 0.05f);
}

TEST_F(BuildingScenario, AScriptedClickUnderThePromptIsReportedAndTheRunGoesOn) {
  runner::RunOptions options;
  options.scene = "1";
  options.level = 1;
  options.seconds = 1;
  options.seed = 7;
  ASSERT_EQ(runGame(options, "0.2 click PauseButton\n0.5 click TStartGameClose\n"), 0);
  const std::string messages = runMessages.str();
  EXPECT_EQ(messages.rfind("input script line 1: the button \"PauseButton\" is covered by \"", 0), 0u)
      << messages;
  EXPECT_NE(messages.find("/TStartGame\" at 0.2 s\n"), std::string::npos) << messages;
  auto stored = storedAfterRun();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->getInt(game::keys::kTStartGame), 1) << "the run went on to close the intro";
  EXPECT_FALSE(stored->hasKey("Adspause")) << "the pause never opened";
}

}  // namespace
}  // namespace nw::scenario
