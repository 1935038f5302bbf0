// The event log against what happens in the shipped building: a monster that sees the player through the
// open doorway logs its waking, the sighting and the catch in that order, each where it stood on the top
// floor; one that hears a step logs the distance; the player's own doings are logged; a seeded night
// replayed gives the same log event for event; and --event-log writes it as JSON lines.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "scenario/hunt_scenario.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_boosters.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::scenario {
namespace {

using game::GameEventKind;

// Checks the event log by staging a scene in the shipped level and comparing the logged events
// with positions and distances measured from the live objects. Its helpers filter the level's
// events by actor, where 0 is the player and 1 the first monster woken, or by kind. One helper
// rebuilds the whole level under a chosen seed, so that complete logs can be compared between
// runs. The last test goes through the headless runner instead and reads the log back from disk.
class EventLogScenario : public HuntScenario {
 protected:
  /// The kinds of the level's events by `actor`, in order.
  static std::vector<GameEventKind> kindsOf(int actor) {
    std::vector<GameEventKind> kinds;
    for (const game::GameEvent& e : levelEvents())
      if (e.actor == actor) kinds.push_back(e.kind);
    return kinds;
  }
  /// 40 s of a seeded night from a fresh level, a monster patrolling the top floor and the player
  /// hidden where it never finds him: the level's log.
  std::vector<game::GameEvent> night(unsigned seed) {
    // The test's own SetUp has already run, so the level is torn down first, and the seed is set
    // before the level is built again. Object pointers from before this call must not be used
    // after it.
    TearDown();
    levelSeed = seed;
    SetUp();
    auto* triggers = game::PlayerTriggers::Instance();
    // The hiding state is written directly, without the hide button, and the player himself is not
    // moved.
    triggers->isHiding = true;
    triggers->placeOfHiding = find("hideout2_1_4")->getComponent<game::HideoutScript>();
    const game::KeysManager* keys = game::KeysManager::Instance();
    game::MonsterMind* mind = wakeMonster(keys->keys2.back()->transform().position(), 0);
    EXPECT_NE(mind, nullptr);
    // With a chance of 0 a search of the hideout cannot end the night early. The null check is
    // needed because EXPECT_NE lets the function carry on.
    if (mind) mind->chanceToRevealHidingPlayer = 0;
    play(40);
    return levelEvents();
  }
  static std::optional<game::GameEvent> first(GameEventKind kind) {
    for (const game::GameEvent& e : levelEvents())
      if (e.kind == kind) return e;
    return std::nullopt;
  }
};

TEST_F(EventLogScenario, ASightingAChaseAndACatchAreLoggedInOrderWhereTheyHappened) {
  door->Trigger();
  play(1.2f);
  const Vec3 feet = corridor(0, 2.5f);
  game::MonsterMind* mind = wakeMonster(feet, towardsPlayer(feet));
  ASSERT_NE(mind, nullptr);
  // Taken before any further frame runs: the sighting is checked against this spot, and the chase
  // then moves the monster away from it.
  const Vec3 woke = mind->transform().position();
  ASSERT_GT(playUntilDead(8), 0);

  const std::vector<GameEventKind> monster = kindsOf(1);
  ASSERT_GE(monster.size(), 3u);
  EXPECT_EQ(monster[0], GameEventKind::MonsterWoke);
  EXPECT_EQ(monster[1], GameEventKind::Sighting) << "it sees the player the moment it wakes, no route first";
  const auto caught = std::find(monster.begin(), monster.end(), GameEventKind::Caught);
  ASSERT_NE(caught, monster.end());
  // The search covers only the events between waking and the catch. Getting `caught` back, the end
  // of that range, means no pause was found there.
  EXPECT_EQ(std::find(monster.begin() + 1, caught, GameEventKind::Paused), caught)
      << "one chase to the catch";
  EXPECT_EQ(std::find(monster.begin() + 1, caught, GameEventKind::RouteChosen), caught);
  EXPECT_EQ(*(caught + 1), GameEventKind::Paused) << "the pause after the kill";

  const auto seen = first(GameEventKind::Sighting);
  EXPECT_NEAR(seen->value, distance(woke, player->transform().position()), 0.01f);
  EXPECT_LT(distance(seen->at, woke), 0.01f);
  EXPECT_EQ(seen->floor, 2);
  const auto catchEvent = first(GameEventKind::Caught);
  EXPECT_LT(catchEvent->value, game::MonsterMind::distanceToCatchPlayer);
  EXPECT_EQ(catchEvent->floor, 2);
  EXPECT_GT(catchEvent->time, seen->time);
  const auto died = first(GameEventKind::Died);
  ASSERT_TRUE(died);
  EXPECT_EQ(died->actor, 0);
  // Compared by sequence, so the order is checked even if the catch and the death carry the same
  // time.
  EXPECT_GT(died->sequence, catchEvent->sequence);
}

TEST_F(EventLogScenario, AStepHeardIsLoggedWithItsDistanceAndOneOutOfEarshotIsNot) {
  // The near monster must be woken first, as the heard step is expected under actor 1. Both stand
  // in the corridor with the same heading, at 4 and 15 along it.
  game::MonsterMind* near = wakeMonster(corridor(4, 2), 90);
  game::MonsterMind* far = wakeMonster(corridor(15, 2), 90);
  ASSERT_TRUE(near && far);
  play(0.5f);
  // No frame runs between the step and the checks, so hearing has to take effect within this call,
  // and the distances below are measured where everyone stood when it sounded.
  game::PlayerAudio::Instance()->PlayFootStep(1);
  ASSERT_TRUE(near->isChasingPlayer);
  ASSERT_FALSE(far->isChasingPlayer);
  std::vector<game::GameEvent> heard;
  for (const game::GameEvent& e : levelEvents())
    if (e.kind == GameEventKind::StepHeard) heard.push_back(e);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].actor, 1);
  EXPECT_NEAR(heard[0].value, distance(near->transform().position(), player->transform().position()), 0.01f);
  EXPECT_FLOAT_EQ(heard[0].value2, near->noticeSoundDistance);
  EXPECT_LT(distance(heard[0].target, player->transform().position()), 0.01f);
}

TEST_F(EventLogScenario, ThePlayersDoorsHidingAndBoostersAreLogged) {
  // The room's own door, from inside, by the door button: opened, then closed again.
  placePlayer(corridor(0, -1.0f), 0);
  play(0.3f);
  ASSERT_TRUE(UI::clickButtonOn("DoorBtn"));
  play(1.5f);
  ASSERT_TRUE(UI::clickButtonOn("DoorBtn"));
  play(1.5f);
  auto* boosters = game::PlayerBoosters::Instance();
  boosters->invisible_available = true;
  boosters->TryInvisible();
  // The room's wardrobe, by the hide and reveal buttons.
  const auto* hideout = find("hideout2_1_4")->getComponent<game::HideoutScript>();
  ASSERT_NE(hideout, nullptr);
  // He stands at the first point of the hideout's way in, but at the hideout's own height, and is
  // turned against its heading: a hideout at 90 degrees gives him 270.
  const Vec3 front = hideout->routeIn->child(0)->position();
  placePlayer({front.x, hideout->transform().position().y, front.z},
              hideout->transform().eulerAngles().y + 180);
  play(0.2f);
  // This panel may or may not come up; if it does, it is closed before the hide button is pressed.
  if (shown("TFoundHideout")) {
    ASSERT_TRUE(UI::clickButtonOn("TFoundHideoutClose"));
  }
  ASSERT_TRUE(UI::clickButtonOn("HideBtn"));
  // 300 frames of 1/60 s pass between hiding and revealing, which is the 5 s expected in the
  // LeftHideout event; the tolerance of 0.1 s is six frames.
  play(5);
  ASSERT_TRUE(UI::clickButtonOn("RevealBtn"));
  play(2.5f);

  std::vector<GameEventKind> kinds = kindsOf(0);
  const std::vector<GameEventKind> expected{GameEventKind::LevelStarted,
                                            GameEventKind::PlayerOpenedDoor,
                                            GameEventKind::PlayerClosedDoor,
                                            GameEventKind::BoosterUsed,
                                            GameEventKind::Hid,
                                            GameEventKind::LeftHideout};
  // The whole list is compared, so an extra or repeated player event fails the test as much as a
  // missing one.
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(first(GameEventKind::PlayerOpenedDoor)->subjectName(), "door2_3_6");
  EXPECT_EQ(first(GameEventKind::BoosterUsed)->subjectName(), "invisible");
  EXPECT_EQ(first(GameEventKind::Hid)->subjectName(), "hideout2_1_4");
  EXPECT_NEAR(first(GameEventKind::LeftHideout)->value, 5.0f, 0.1f);
}

TEST_F(EventLogScenario, ASeededNightReplayedGivesTheSameLog) {
  const std::vector<game::GameEvent> once = night(11);
  const std::vector<game::GameEvent> again = night(11);
  const std::vector<game::GameEvent> other = night(12);
  ASSERT_GT(once.size(), 10u) << "40 s of patrol decide more than this";
  ASSERT_EQ(once.size(), again.size());
  // A different length already counts as a difference, so the loop need only compare the events
  // both nights have, by kind and target.
  bool differs = once.size() != other.size();
  for (size_t i = 0; i < once.size(); ++i) {
    SCOPED_TRACE(i);
    const game::GameEvent& a = once[i];
    const game::GameEvent& b = again[i];
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.actor, b.actor);
    EXPECT_FLOAT_EQ(a.time, b.time);
    EXPECT_EQ(a.at, b.at);
    EXPECT_EQ(a.target, b.target);
    EXPECT_FLOAT_EQ(a.value, b.value);
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.subjectName(), b.subjectName());
    if (i < other.size() && (other[i].kind != a.kind || !(other[i].target == a.target))) differs = true;
  }
  EXPECT_TRUE(differs) << "another seed, another night";
  // Makes sure the matching logs include patrol decisions and not just events that would come out
  // the same under any seed.
  EXPECT_TRUE(std::any_of(once.begin(), once.end(),
                          [](const game::GameEvent& e) { return e.kind == GameEventKind::RouteChosen; }));
}

TEST_F(EventLogScenario, TheEventLogFileHasOneJsonObjectALineFromTheLevelsStart) {
  runner::RunOptions options;
  options.scene = "1";
  options.level = 1;
  options.seconds = 2;
  options.seed = 5;
  options.eventLog = store.file("events.jsonl");
  ASSERT_EQ(runGame(options, "0.5 click TStartGameClose\n"), 0) << runMessages.str();
  std::ifstream in(options.eventLog);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  const nlohmann::json first = nlohmann::json::parse(line);
  EXPECT_EQ(first["kind"], "levelStarted");
  EXPECT_EQ(first["value"], 1.0);
  EXPECT_EQ(first["actor"], 0);
  EXPECT_TRUE(first["at"].is_array());

  // The parent folder does not exist, so the log cannot be created there; the run must then return
  // 2 and name the option in its messages.
  options.eventLog = store.path() + "/no such folder/events.jsonl";
  EXPECT_EQ(runGame(options, ""), 2);
  EXPECT_NE(runMessages.str().find("--event-log"), std::string::npos);
}

}  // namespace
}  // namespace nw::scenario
