// The shipped monster in the shipped building: it sees the player through an open doorway, chases and kills
// him (never while he is invincible), and hears his loud steps within its hearing distance only.

#include <cmath>
#include <string>

#include "engine/scene/world.h"
#include "scenario/hunt_scenario.h"
#include "src/game/comfort/caption_board.h"
#include "src/game/comfort/comfort_settings.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/ui_manager.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_boosters.h"
#include "src/game/player/player_movement.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/door_script.h"
#include "src/game/world/hideout_script.h"

namespace nw::scenario {
namespace {

class MonsterScenario : public HuntScenario {
 protected:
  /// The monster's eyes never find the player: its door handling alone decides.
  void makePlayerInvisible() {
    auto* boosters = game::PlayerBoosters::Instance();
    boosters->invisible_on = true;
    boosters->invisible_timer = 1000.0f;
  }
  /// The door open and a patrol woken in the corridor 3 m along, one that neither draws for doors nor stops
  /// to look into open rooms: only its way decides where it goes. The player cannot be seen.
  game::MonsterMind* patrolByTheOpenDoor() {
    makePlayerInvisible();
    door->PlayerTrigger();
    play(1.5f);
    game::MonsterMind* mind = wakeMonster(corridor(3, 2), -90);
    if (!mind) return nullptr;
    mind->chanceToOpenDoorWhilePatroling = 0;
    mind->checksEveryOpenRoom = false;
    return mind;
  }
  /// The room's point 2 m inside the door, at floor level.
  Vec3 room() const { return corridor(0, -2); }
  /// Frames until `done` holds or `seconds` pass; the seconds it took, or -1.
  template <typename Done>
  float playUntil(float seconds, Done done) {
    for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
      step();
      if (done()) return static_cast<float>(frame) / 60.0f;
    }
    return -1;
  }
};

TEST_F(MonsterScenario, AMonsterThatSeesThePlayerThroughAnOpenDoorwayChasesAndKillsHim) {
  for (bool invincible : {false, true}) {
    SCOPED_TRACE(invincible ? "invincible" : "mortal");
    if (invincible) {
      TearDown();
      SetUp();
    }
    door->Trigger();
    play(1.2f);
    auto* boosters = game::PlayerBoosters::Instance();
    ASSERT_NE(boosters, nullptr);
    boosters->invincible_on = invincible;
    boosters->invincible_timer = invincible ? 1000.0f : 0.0f;
    const Vec3 feet = corridor(0, 2.5f);
    game::MonsterMind* mind = wakeMonster(feet, towardsPlayer(feet));
    ASSERT_NE(mind, nullptr);
    EXPECT_TRUE(mind->isChasingPlayer) << "it sees the player the moment it wakes";

    float diedAfter = -1;
    for (int frame = 0; frame < 60 * 8 && diedAfter < 0; ++frame) {
      step();
      if (movement()->isDead()) diedAfter = static_cast<float>(frame) / 60.0f;
    }
    if (invincible) {
      EXPECT_LT(diedAfter, 0);
      EXPECT_FALSE(movement()->isDead());
      continue;
    }
    ASSERT_GE(diedAfter, 0) << "the monster never reached the player";
    EXPECT_LT(diedAfter, 5.0f);
    EXPECT_TRUE(mind->isRelaxing);
    const Text* cause = game::UIManager::Instance()->causeOfDeath.get();
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->text, "怪物抓住了你");  // no Latin letters to raise
    // The level flow takes over: the final game over comes and freezes time.
    play(4.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const SceneObject* over = findAny("TrueGameOver");
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->activeInHierarchy());
  }
}

TEST_F(MonsterScenario, ALoudStepWithinHearingStartsAChaseAndOneBeyondItDoesNot) {
  // The door is shut: the monster in the corridor cannot see into the room; it looks away along +x.
  struct Case {
    float cols;
    bool heard;
  };
  const Case cases[] = {{4, true}, {15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cols);
    TearDown();
    SetUp();
    game::MonsterMind* mind = wakeMonster(corridor(c.cols, 2), 90);
    ASSERT_NE(mind, nullptr);
    play(0.5f);
    ASSERT_FALSE(mind->isChasingPlayer);
    const float away = distance(player->transform().position(), mind->transform().position());
    ASSERT_EQ(away < mind->noticeSoundDistance, c.heard) << away << " m";

    // The ad bridge has switched the console off by now, so the chase itself tells what was heard.
    game::PlayerAudio::Instance()->PlayFootStep(1);
    EXPECT_EQ(mind->isChasingPlayer, c.heard);
    EXPECT_EQ(mind->getComponent<NavAgent>()->speed, c.heard ? mind->chaseSpeed : mind->patrolSpeed);
  }
}

TEST_F(MonsterScenario, AChaseThatLosesThePlayerPausesAndGoesBackToPatrol) {
  door->Trigger();
  play(1.2f);
  makePlayerInvisible();
  auto* boosters = game::PlayerBoosters::Instance();
  boosters->invincible_on = true;  // reaching him is no catch either
  boosters->invincible_timer = 1000.0f;
  game::MonsterMind* mind = wakeMonster(corridor(8, 2), 90);
  ASSERT_NE(mind, nullptr);
  mind->noticeSoundDistance = 100;
  game::PlayerAudio::Instance()->PlayFootStep(1);
  ASSERT_TRUE(mind->isChasingPlayer);
  // The step's place is reached, nothing is seen there: a pause, then a patrol route.
  ASSERT_GT(playUntil(10, [&] { return !mind->isChasingPlayer; }), 0);
  EXPECT_TRUE(mind->isRelaxing);
  ASSERT_GT(playUntil(3, [&] { return !mind->isRelaxing; }), 0);
  EXPECT_FALSE(mind->isChasingPlayer);
  EXPECT_FLOAT_EQ(mind->getComponent<NavAgent>()->speed, mind->patrolSpeed);
  EXPECT_FALSE(movement()->isDead());
}

TEST_F(MonsterScenario, AMonsterShutInARoomOpensTheDoorOnItsWayOut) {
  makePlayerInvisible();
  ASSERT_FALSE(door->isOpened);
  game::MonsterMind* mind = wakeMonster(room(), 180);
  ASSERT_NE(mind, nullptr);
  auto* agent = mind->getComponent<NavAgent>();
  // Its way leads out into the corridor; the path ends at the shut door.
  ASSERT_TRUE(agent->setDestination(corridor(6, 2)));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Cut);
  mind->currentActionTimer = 60;
  EXPECT_GT(playUntil(6, [&] { return door->isOpened; }), 0) << "the door stayed shut";
}

// A monster just inside the room, still in the door's volume, whose door is shut behind it and whose way then
// leads out again, opens the door as one coming out of the room does.
TEST_F(MonsterScenario, AMonsterTurningBackInsideTheDoorwayOpensTheDoorShutBehindIt) {
  game::MonsterMind* mind = patrolByTheOpenDoor();
  ASSERT_NE(mind, nullptr);
  ASSERT_TRUE(door->isOpened);
  auto* agent = mind->getComponent<NavAgent>();
  ASSERT_TRUE(agent->setDestination(corridor(0, -0.75f)));  // the middle of the room-side volume
  mind->currentActionTimer = 60;
  ASSERT_GT(playUntil(8, [&] { return !agent->hasPath(); }), 0) << "the monster never got inside";
  ASSERT_TRUE(door->BotTrigger(false));
  play(1.5f);
  ASSERT_FALSE(door->isOpened);
  mind->isRelaxing = false;
  ASSERT_TRUE(agent->setDestination(corridor(3, 2)));
  EXPECT_GT(playUntil(3, [&] { return door->isOpened; }), 0) << "it stood at the door shut behind it";
}

// A monster that shuts the doors behind it, gone just past the doorway into the room and sent out again
// before it has left the door's volume, goes out: the door it opens on its way out is not one it shuts behind
// itself there, and again, standing in the doorway.
TEST_F(MonsterScenario, AMonsterThatShutsDoorsBehindItTurningBackInTheDoorwayGoesOut) {
  game::MonsterMind* mind = patrolByTheOpenDoor();
  ASSERT_NE(mind, nullptr);
  ASSERT_TRUE(door->isOpened);
  mind->closesDoorWhileExitingRoom = true;
  auto* agent = mind->getComponent<NavAgent>();
  ASSERT_TRUE(agent->setDestination(corridor(0, -1.25f)));  // past the room-side volume, in the door's
  mind->currentActionTimer = 60;
  ASSERT_GT(playUntil(8, [&] { return !door->isOpened; }), 0) << "the monster never shut the door behind it";
  mind->isRelaxing = false;
  ASSERT_TRUE(agent->setDestination(corridor(3, 2)));
  mind->currentActionTimer = 60;
  const float sill = door->transform().position().z;
  EXPECT_GT(playUntil(5, [&] { return mind->transform().position().z > sill + 1.0f; }), 0)
      << "the monster stood in the doorway";
}

TEST_F(MonsterScenario, FromTheCorridorAPatrolOpensAClosedDoorByItsChanceOrPausesAndGoesElsewhere) {
  for (float chance : {1.0f, 0.0f}) {
    SCOPED_TRACE(chance);
    TearDown();
    SetUp();
    makePlayerInvisible();
    game::MonsterMind* mind = wakeMonster(corridor(3, 2), -90);
    ASSERT_NE(mind, nullptr);
    mind->chanceToOpenDoorWhilePatroling = chance;
    mind->checksEveryOpenRoom = false;
    auto* agent = mind->getComponent<NavAgent>();
    ASSERT_TRUE(agent->setDestination(room()));
    ASSERT_EQ(agent->pathStatus(), NavPathStatus::Cut);
    mind->currentActionTimer = 60;
    const float paused = playUntil(8, [&] { return mind->isRelaxing || door->isOpened; });
    ASSERT_GT(paused, 0) << "the monster never reached the door";
    if (chance > 0) {
      if (!door->isOpened) playUntil(1, [&] { return door->isOpened; });
      EXPECT_TRUE(door->isOpened);
      EXPECT_EQ(mind->particularDoorForNewRoute.get(), door) << "the next route leads into the room";
      continue;
    }
    EXPECT_FALSE(door->isOpened);
    EXPECT_TRUE(mind->isRelaxing);
    const Vec3 before = agent->destination();
    EXPECT_GT(playUntil(3, [&] { return !mind->isRelaxing; }), 0);
    EXPECT_FALSE(door->isOpened);
    EXPECT_GT(distance(agent->destination(), before), 0.01f) << "a new route after the pause";
  }
}

// A monster that shuts the open doors it passes: it walks through an open door its way leads through, leaves
// open a door it has just forced and goes on without another stop there, and a door it shuts in front of
// itself is not one it then stands at, waiting to force it open or shutting it again when it is opened.
TEST_F(MonsterScenario, AMonsterThatShutsTheDoorsItPassesLeavesOpenTheOnesItGoesThroughOrForces) {
  enum class Way { IntoTheRoom, UpToTheOpenDoor, UpToTheShutDoor };
  for (Way way : {Way::IntoTheRoom, Way::UpToTheOpenDoor, Way::UpToTheShutDoor}) {
    SCOPED_TRACE(static_cast<int>(way));
    TearDown();
    SetUp();
    makePlayerInvisible();
    if (way != Way::UpToTheShutDoor) {
      door->PlayerTrigger();
      play(1.5f);
      ASSERT_TRUE(door->isOpened);
    }
    game::MonsterMind* mind = wakeMonster(corridor(3, 2), -90);
    ASSERT_NE(mind, nullptr);
    mind->closesDoorWhilePassingBy = true;
    mind->chanceToOpenDoorWhilePatroling = 1;
    // Forcing the door, the monster goes behind it: no stop at the open door to decide to.
    mind->checksEveryOpenRoom = way == Way::UpToTheShutDoor;
    auto* agent = mind->getComponent<NavAgent>();
    ASSERT_TRUE(agent->setDestination(way == Way::IntoTheRoom ? room() : corridor(0, 0.8f)));
    mind->currentActionTimer = 60;
    switch (way) {
      case Way::IntoTheRoom: {
        const float sill = door->transform().position().z;
        EXPECT_GT(playUntil(10, [&] { return mind->transform().position().z < sill - 1.0f; }), 0)
            << "the monster shut the door on its way and never went into the room";
        break;
      }
      case Way::UpToTheOpenDoor:
        ASSERT_GT(playUntil(8, [&] { return !door->isOpened; }), 0) << "the monster never shut the door";
        EXPECT_FALSE(mind->isOpeningTheDoor);
        // Someone coming out of the room opens it again: the monster does not stand there shutting it.
        ASSERT_TRUE(door->BotTrigger(true));
        // Its pause after shutting the door is a few seconds, not a route's whole timer.
        EXPECT_GT(playUntil(4, [&] { return !mind->isRelaxing && !mind->isOpeningTheDoor; }), 0)
            << "the monster stood at the door it had shut";
        EXPECT_LT(playUntil(3, [&] { return !door->isOpened; }), 0) << "it shut the door a second time";
        break;
      case Way::UpToTheShutDoor:
        ASSERT_GT(playUntil(8, [&] { return door->isOpened; }), 0) << "the monster never forced the door";
        const Vec3 forcedAt = mind->transform().position();
        EXPECT_GT(playUntil(2, [&] { return distance(mind->transform().position(), forcedAt) > 0.3f; }), 0)
            << "it stood longer than the forcing's pause";
        EXPECT_LT(playUntil(4, [&] { return !door->isOpened; }), 0) << "it shut the door it had forced";
        break;
    }
  }
}

// A patrol that forced the door of a room with no other door, went in and shut the door behind it, stands in
// the room with that door as the one it last had its chance at, which it does not try again from the
// corridor. From inside it is the way out, opened as any door is from the room side: the monster does not
// walk between the room's own points (the cloak room on the ground floor has a hideout and a key spot) for
// the rest of the night.
TEST_F(MonsterScenario, APatrolShutInTheRoomBehindTheDoorItLastTriedComesOutAgain) {
  makePlayerInvisible();
  auto* cloaks = find("door1_20_13")->getComponent<game::DoorScript>();
  ASSERT_NE(cloaks, nullptr);
  ASSERT_FALSE(cloaks->isOpened);
  SceneObject* monster = spawn("monster", {22.5f, 3.05f, 12.0f}, 0);
  ASSERT_NE(monster, nullptr);
  auto* mind = monster->getComponent<game::MonsterMind>();
  mind->myMainFloor = 1;
  mind->setEnabled(true);
  mind->doorWhichJustTriedToOpenWhilePatroling = cloaks;
  mind->isRelaxing = true;
  mind->currentActionTimer = 0.1f;
  const float sill = cloaks->transform().position().x;
  EXPECT_GT(playUntil(60, [&] { return mind->transform().position().x < sill - 1.0f; }), 0)
      << "the monster stayed in the room";
}

TEST_F(MonsterScenario, AChaseEndingAtAClosedDoorForcesItAfterTheWaitOrStandsThereWhenItOnlyPretends) {
  for (bool forces : {true, false}) {
    SCOPED_TRACE(forces ? "forces" : "pretends");
    TearDown();
    SetUp();
    makePlayerInvisible();
    game::MonsterMind* mind = wakeMonster(corridor(3, 2), -90);
    ASSERT_NE(mind, nullptr);
    mind->opensDoorWhileChasing = forces;
    mind->fakesOpeningTheDoor = !forces;
    mind->timeToOpenDoorWhileChasing = 2;
    mind->noticeSoundDistance = 100;
    game::PlayerAudio::Instance()->PlayFootStep(1);  // heard: the chase heads for the player behind the door
    ASSERT_TRUE(mind->isChasingPlayer);
    const float atDoor = playUntil(8, [&] { return !mind->isChasingPlayer; });
    ASSERT_GT(atDoor, 0) << "the chase never ended";
    EXPECT_FALSE(door->isOpened);
    if (forces) {
      EXPECT_TRUE(mind->isOpeningTheDoor);
      const float opened = playUntil(3, [&] { return door->isOpened; });
      EXPECT_NEAR(opened, 2.0f, 0.05f);
      EXPECT_TRUE(mind->isRelaxing);
      continue;
    }
    EXPECT_TRUE(mind->isRelaxing);
    EXPECT_FLOAT_EQ(mind->currentActionTimer, game::MonsterMind::kFakeOpeningPause);
    const float stood = playUntil(4, [&] { return !mind->isRelaxing; });
    EXPECT_NEAR(stood, 3.0f, 0.05f);
    EXPECT_FALSE(door->isOpened);
    // It has had its go at the door: the routes after the pause keep away from it, rather than end at it
    // for a second pause.
    EXPECT_EQ(mind->doorWhichJustTriedToOpenWhilePatroling.get(), door);
    auto* agent = mind->getComponent<NavAgent>();
    for (int route = 0; route < 20; ++route) {
      mind->MakeNewRoute();
      EXPECT_FALSE(agent->cutAt() == door->doorway.get() || agent->pathPasses(*door->doorway)) << route;
    }
  }
}

// A patrol wins its chance at a shut door and is about to force it when the player's step starts a chase; the
// chase ends at that door, which this monster only pretends to open. After that pause it patrols: the forcing
// begun before the chase is not taken up again, counted down from the new route's whole leg timer while the
// monster stands at the door.
TEST_F(MonsterScenario, AForcingBrokenOffByAChaseIsNotTakenUpAgainAfterThePause) {
  makePlayerInvisible();
  game::MonsterMind* mind = wakeMonster(corridor(3, 2), -90);
  ASSERT_NE(mind, nullptr);
  mind->chanceToOpenDoorWhilePatroling = 1;
  mind->checksEveryOpenRoom = false;
  mind->opensDoorWhileChasing = false;
  mind->fakesOpeningTheDoor = true;
  auto* agent = mind->getComponent<NavAgent>();
  ASSERT_TRUE(agent->setDestination(room()));
  mind->currentActionTimer = 60;
  ASSERT_GT(playUntil(8, [&] { return mind->isOpeningTheDoor; }), 0) << "the monster never drew for the door";
  mind->noticeSoundDistance = 100;
  game::PlayerAudio::Instance()->PlayFootStep(1);
  ASSERT_TRUE(mind->isChasingPlayer);
  ASSERT_GT(playUntil(4, [&] { return !mind->isChasingPlayer; }), 0) << "the chase never ended";
  ASSERT_TRUE(mind->isRelaxing);
  ASSERT_GT(playUntil(4, [&] { return !mind->isRelaxing; }), 0);
  EXPECT_FALSE(mind->isOpeningTheDoor) << "it stands forcing the door on the new route's timer";
}

TEST_F(MonsterScenario, TheNurseForcesTheDoorSearchesTheRoomRemembersTheHideoutAndComesBackForThePlayer) {
  auto* hideout = find("hideout2_1_4")->getComponent<game::HideoutScript>();
  ASSERT_NE(hideout, nullptr);
  ASSERT_EQ(hideout->nearestDoor.get(), door) << "the wardrobe of the room behind the door";
  game::MonsterMind* mind = wakeMonster(corridor(3, 2), -90);
  ASSERT_NE(mind, nullptr);
  mind->iAmNurse = true;
  mind->nurseStates = {};
  mind->opensDoorWhileChasing = true;
  mind->timeToOpenDoorWhileChasing = 1;
  mind->chanceToOpenDoorWhilePatroling = 0;
  mind->checksEveryOpenRoom = false;
  mind->maxPlayerHidingTime = 1000;  // only the nurse's return finds him
  mind->chanceToRevealHidingPlayer = 1;
  mind->noticeSoundDistance = 100;
  // The player's last step is heard; then he hides in the wardrobe.
  game::PlayerAudio::Instance()->PlayFootStep(1);
  auto* triggers = game::PlayerTriggers::Instance();
  triggers->isHiding = true;
  triggers->placeOfHiding = hideout;

  float flagAt[5] = {-1, -1, -1, -1, -1};
  float diedAt = -1;
  for (int frame = 1; frame <= 60 * 60 && diedAt < 0; ++frame) {
    step();
    const float t = static_cast<float>(frame) / 60.0f;
    for (int i = 0; i < 5; ++i)
      if (flagAt[i] < 0 && mind->nurseStates[static_cast<size_t>(i)]) flagAt[i] = t;
    if (movement()->isDead()) diedAt = t;
  }
  // Flag 0 at the closed door, 1 once forced, 2 at the wardrobe, 3 with the next route, 4 ten seconds on.
  for (int i = 0; i < 5; ++i) EXPECT_GE(flagAt[i], 0) << "nurse flag " << i << " never set";
  for (int i = 1; i < 5; ++i) EXPECT_GE(flagAt[i], flagAt[i - 1]) << "nurse flag " << i;
  EXPECT_NEAR(flagAt[1] - flagAt[0], 1.0f, 0.05f);
  EXPECT_GE(flagAt[4] - flagAt[3], 10.0f);
  EXPECT_TRUE(door->isOpened);
  EXPECT_EQ(mind->realHideoutInsideThisRoom.get(), &hideout->transform());
  ASSERT_GE(diedAt, flagAt[4]) << "the nurse never came back for the player";
  EXPECT_EQ(game::UIManager::Instance()->causeOfDeath->text,
            "MONSTER DISCOVERED YOUR HIDEOUT\nDON'T SIT IN A PLACE FOR TOO LONG");
}

// With captions on, a monster walking along the corridor to the player's right is captioned by the HUD's
// board: its footsteps, marked right, on a line of the HUD.
TEST_F(MonsterScenario, AMonsterWalkingToThePlayersRightIsCaptionedOnTheRight) {
  game::ComfortSettings::set(game::ComfortOption::Captions, 1);
  makePlayerInvisible();
  // In the corridor facing its far wall (+z): the corridor runs off to his right (+x).
  placePlayer(corridor(0, 2), 0);
  game::MonsterMind* mind = wakeMonster(corridor(3, 2), 90);
  ASSERT_NE(mind, nullptr);
  ASSERT_TRUE(mind->getComponent<NavAgent>()->setDestination(corridor(9, 2)));
  mind->currentActionTimer = 60;
  auto* board = find("Captions")->getComponent<game::CaptionBoard>();
  ASSERT_NE(board, nullptr);
  std::vector<std::string> heard;
  bool lineShown = false;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    step();
    for (const Ref<Text>& line : board->lines)
      lineShown = lineShown ||
                  (line->gameObject().activeInHierarchy() && line->text == "▶ Monster footsteps (right)");
    for (const game::CaptionBoard::Shown& s : board->shown()) {
      if (!s.text.starts_with("Monster")) continue;  // the rooms' own noises come and go meanwhile
      EXPECT_EQ(s.direction, game::CaptionDirection::Right) << s.text << " at frame " << frame;
      if (std::find(heard.begin(), heard.end(), s.text) == heard.end()) heard.push_back(s.text);
    }
  }
  EXPECT_NE(std::find(heard.begin(), heard.end(), "Monster footsteps"), heard.end())
      << "its steps were never captioned";
  EXPECT_TRUE(lineShown) << "no line of the HUD showed the steps";
}

}  // namespace
}  // namespace nw::scenario
