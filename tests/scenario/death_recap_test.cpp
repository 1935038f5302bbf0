// The death recap on the final game-over panel, in the shipped building: it says what gave the player away
// (the monster's sighting or the step it heard, with the distance and the floor, as the event log holds
// them), how long the chase ran and whether the doors on its way were open; after a hideout search, how long
// he had sat there and the monster's chance. In English and in Chinese.

#include <string>

#include "engine/ui/text.h"
#include "scenario/hunt_scenario.h"
#include "src/game/comfort/comfort_settings.h"
#include "src/game/level/death_recap.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/hideout_script.h"

namespace nw::scenario {
namespace {

using game::ComfortLanguage;

class DeathRecapScenario : public HuntScenario {
 protected:
  /// The text on the final game-over panel, once it has come.
  std::string panelText() {
    play(4.0f);
    EXPECT_TRUE(shown("TrueGameOver"));
    EXPECT_TRUE(shown("DeathRecap"));
    const SceneObject* recap = findAny("DeathRecap");
    const Text* text = recap ? recap->getComponent<Text>() : nullptr;
    return text ? text->text : std::string();
  }
  static bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(DeathRecapScenario, ASightingThroughTheOpenDoorwayIsToldWithTheDistanceTheFloorAndTheChase) {
  door->Trigger();
  play(1.2f);
  const Vec3 feet = corridor(0, 2.5f);
  game::MonsterMind* mind = wakeMonster(feet, towardsPlayer(feet));
  ASSERT_NE(mind, nullptr);
  const float away = distance(mind->transform().position(), player->transform().position());
  const float died = playUntilDead(8);
  ASSERT_GT(died, 0);

  const std::string text = panelText();
  char metres[32];
  std::snprintf(metres, sizeof metres, "%.0f m away", static_cast<double>(away));
  EXPECT_TRUE(has(text, "It saw you on the top floor")) << text;
  EXPECT_TRUE(has(text, metres)) << text;
  char chased[32];
  std::snprintf(chased, sizeof chased, "chased you for %.0f s", static_cast<double>(died));
  EXPECT_TRUE(has(text, chased)) << text;
  EXPECT_TRUE(has(text, "every door on its way stood open"))
      << text << ": the test opened it, not the monster";
  EXPECT_FALSE(has(text, "heard")) << text;
}

TEST_F(DeathRecapScenario, AStepHeardIsToldInThePlayersLanguage) {
  for (ComfortLanguage language : {ComfortLanguage::English, ComfortLanguage::Chinese}) {
    SCOPED_TRACE(static_cast<int>(language));
    TearDown();
    SetUp();
    game::ComfortSettings::set(game::ComfortOption::Language, static_cast<float>(language));
    door->Trigger();
    play(1.2f);
    // Down the corridor, looking away along it: it cannot see him, only hear.
    game::MonsterMind* mind = wakeMonster(corridor(4, 2), 90);
    ASSERT_NE(mind, nullptr);
    play(0.5f);
    ASSERT_FALSE(mind->isChasingPlayer);
    const float away = distance(mind->transform().position(), player->transform().position());
    game::PlayerAudio::Instance()->PlayFootStep(1);
    ASSERT_TRUE(mind->isChasingPlayer);
    ASSERT_GT(playUntilDead(10), 0);

    const std::string text = panelText();
    char metres[32];
    std::snprintf(metres, sizeof metres, "%.0f", static_cast<double>(away));
    EXPECT_TRUE(has(text, metres)) << text;
    if (language == ComfortLanguage::English) {
      EXPECT_TRUE(has(text, "It heard your steps on the top floor")) << text;
    } else {
      EXPECT_TRUE(has(text, "听见了你的脚步")) << text;
      EXPECT_TRUE(has(text, "在顶楼")) << text;
      EXPECT_FALSE(has(text, "It ")) << text;
    }
  }
}

TEST_F(DeathRecapScenario, AHideoutSearchIsToldWithTheTimeHiddenAndTheChance) {
  struct Case {
    float maxHidingTime;
    const char* told;
  };
  const Case cases[] = {{12, "After 12 s in one place it has a 100% chance to find you."},
                        {0, "Hideouts do not help against it: it finds you with a 100% chance."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxHidingTime);
    TearDown();
    SetUp();
    game::MonsterMind* mind = wakeMonster(corridor(6, 2), 90);
    ASSERT_NE(mind, nullptr);
    mind->maxPlayerHidingTime = c.maxHidingTime;
    mind->chanceToRevealHidingPlayer = 1;
    auto* triggers = game::PlayerTriggers::Instance();
    SceneObject* hideout = find("hideout2_1_4");
    triggers->isHiding = true;
    triggers->placeOfHiding = hideout->getComponent<game::HideoutScript>();
    triggers->timeOfHiding = 20;
    // What the monster's trigger volume does as it enters the hideout's.
    mind->CheckHideout(*hideout);
    ASSERT_TRUE(movement()->isDead());

    const std::string text = panelText();
    EXPECT_TRUE(has(text, "It searched your hideout when you had sat there for 20 s.")) << text;
    EXPECT_TRUE(has(text, c.told)) << text;
  }
}

TEST_F(DeathRecapScenario, NoKillInTheLogNoRecap) {
  EXPECT_EQ(game::deathRecap(ComfortLanguage::English), "");
}

}  // namespace
}  // namespace nw::scenario
