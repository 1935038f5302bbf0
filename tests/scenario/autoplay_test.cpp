// The autoplay player in the shipped building, with the building's own monsters (asleep when their wake-up
// volumes are switched off) or shipped ones placed by runner::placeMonsters (one per floor in play, woken at
// once): it plays only through the axes, the look area and the HUD's buttons. A seeded run is repeatable to
// the frame. The win rates over seeds are measured outside the suite, by bench/autoplay_rates.sh on the
// release build.

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner/autoplay_player.h"
#include "app/runner/monster_placement.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "scenario/building_scenario.h"
#include "src/game/level/event_log.h"
#include "src/game/level/game_manager.h"
#include "src/game/monster/monster_greet.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_wake_up.h"
#include "src/game/player/player_movement.h"
#include "src/game/world/door_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::scenario {
namespace {

class AutoplayScenario : public BuildingScenario {
 protected:
  struct Night {
    game::GameManager::Outcome outcome = game::GameManager::Outcome::Playing;
    int frames = 0;
    int keys = 0;
    Vec3 at;
    /// The lowest the player's feet came, m.
    float lowest = 1e9f;
    /// Where the player stood after each frame, and the game's time then (s).
    std::vector<std::pair<float, Vec3>> track;
  };

  /// The level's first event of `kind` (on the object named `subject`, when given) after `after` s; null if
  /// none.
  static const game::GameEvent* firstEvent(game::GameEventKind kind, const char* subject = nullptr,
                                           float after = -1) {
    for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded(); ++s)
      if (const game::GameEvent* e = game::EventLog::find(s);
          e && e->kind == kind && e->time > after && (!subject || e->subjectName() == subject))
        return e;
    return nullptr;
  }

  /// Loads `level` with `seed`, wakes `monsters` monsters and lets the autoplay player play until the level
  /// ends, `seconds` pass, or `untilKeys` keys are taken (when above 0). Without `wakeUps` the building's
  /// wake-up volumes are switched off: its own monsters never wake. With `from`, the player starts there,
  /// facing -x. He starts with the keys of the top `floorsInHand` floors picked up.
  /// Loads `level` as a first night with `seed`; without `wakeUps` the building's own monsters never wake.
  void loadNight(int level, unsigned seed, bool wakeUps) {
    // A first night: no tutorial prompt seen yet, whatever an earlier run of this test stored.
    Settings::deleteAll();
    Random::seed(seed);
    loadBuilding(level);
    if (!wakeUps)
      for (SceneObject* root : World::get().allRoots())
        for (game::MonsterWakeUp* w : root->getComponentsInChildren<game::MonsterWakeUp>())
          w->gameObject().setActive(false);
  }

  Night play(int level, unsigned seed, bool monsters, float seconds, int untilKeys = 0, bool wakeUps = true,
             const Vec3* from = nullptr, int floorsInHand = 0) {
    loadNight(level, seed, wakeUps);
    if (monsters) runner::placeMonsters();
    if (from) placePlayer(*from, 270);
    if (const game::KeysManager* keys = game::KeysManager::Instance()) {
      const std::vector<Ref<game::KeyScript>>* floors[] = {&keys->keys2, &keys->keys1, &keys->keys0};
      for (int f = 0; f < std::min(floorsInHand, 3); ++f)
        for (const Ref<game::KeyScript>& k : *floors[f])
          if (k && k->gameObject().activeInHierarchy()) k->PickUp();
    }
    runner::AutoplayPlayer bot;
    Night night;
    const int frames = static_cast<int>(seconds * 60);
    for (; night.frames < frames; ++night.frames) {
      bot.beforeFrame(1.0f / 60.0f);
      step();
      const game::GameManager* gm = game::GameManager::Instance();
      night.outcome = gm ? gm->outcome() : night.outcome;
      night.keys = 0;
      for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded(); ++s)
        if (const game::GameEvent* e = game::EventLog::find(s); e && e->kind == game::GameEventKind::KeyTaken)
          ++night.keys;
      night.lowest = std::min(night.lowest, find("Player")->transform().position().y);
      night.track.emplace_back(Time::time(), find("Player")->transform().position());
      if (night.outcome != game::GameManager::Outcome::Playing) break;
      if (untilKeys > 0 && night.keys >= untilKeys) break;
    }
    bot.release();
    night.at = find("Player")->transform().position();
    return night;
  }
};

TEST_F(AutoplayScenario, ASeededRunIsRepeatableToTheFrame) {
  const Vec3 start = [&] {
    loadBuilding(1);
    return find("Player")->transform().position();
  }();
  TearDown();
  SetUp();
  // Until its first key, the end of the level (the floor's monster may catch it), or two minutes.
  const Night once = play(1, 3, false, 120, 1);
  ASSERT_GT(distance(once.at, start), 3.0f) << "it walks off from where it woke";
  const uint64_t events = game::EventLog::recorded() - game::EventLog::levelFirst();
  TearDown();
  SetUp();
  const Night again = play(1, 3, false, 120, 1);
  EXPECT_EQ(again.frames, once.frames);
  EXPECT_EQ(again.at, once.at);
  EXPECT_EQ(game::EventLog::recorded() - game::EventLog::levelFirst(), events);
}

TEST_F(AutoplayScenario, AsleepMonstersLeaveItTheNightAndADoorFoundLockedBeforeItsKeyIsTriedAgain) {
  // With this seed it finds the inner door locked before it has a key, and must go back to it once it holds
  // one: a door found locked counts as locked only while it holds no key more than then.
  const Night night = play(1, 2, false, 180, 0, false);
  ASSERT_EQ(night.outcome, game::GameManager::Outcome::Won) << "after " << night.frames / 60 << " s";
  std::vector<std::string> lockedFirst, unlocked;
  bool keyTaken = false;
  for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded(); ++s) {
    const game::GameEvent* e = game::EventLog::find(s);
    if (!e) continue;
    if (e->kind == game::GameEventKind::KeyTaken) keyTaken = true;
    if (e->kind == game::GameEventKind::DoorFoundLocked && !keyTaken)
      lockedFirst.emplace_back(e->subjectName());
    if (e->kind == game::GameEventKind::DoorUnlocked) unlocked.emplace_back(e->subjectName());
  }
  EXPECT_TRUE(std::any_of(lockedFirst.begin(), lockedFirst.end(), [&](const std::string& door) {
    return std::find(unlocked.begin(), unlocked.end(), door) != unlocked.end() && door != unlocked.back();
  })) << "an inner door found locked before the first key, unlocked later";
  // A locked door says so the moment it is tried: he does not stand at it waiting for it to open (a monster
  // coming down the corridor caught him there, running for a place behind that door).
  auto at = [&](float time) {
    for (const auto& [t, p] : night.track)
      if (t >= time) return p;
    return night.track.back().second;
  };
  int tried = 0;
  for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded(); ++s) {
    const game::GameEvent* e = game::EventLog::find(s);
    if (!e || e->kind != game::GameEventKind::DoorFoundLocked) continue;
    ++tried;
    EXPECT_GT(distance(at(e->time + 1.0f), at(e->time)), 0.4f)
        << "still at " << e->subjectName() << " a second after finding it locked, at " << e->time << " s";
  }
  EXPECT_GT(tried, 0);
}

TEST_F(AutoplayScenario, SeenFromFarDownTheCorridorItRunsOnlyForAPlaceTheMonsterDoesNotCatchItOn) {
  // With this seed the floor's monster, walking up floor 2's corridor, sees him 13 m off: the nearest place
  // out of its sight lies its way, in the room off the corridor beside it. Chosen before the monster ran, he
  // kept to that place once it did and ran into its arms; a place chosen before a chase is chosen again.
  const Night night = play(1, 58, false, 60);
  bool seen = false;
  for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded() && !seen; ++s)
    if (const game::GameEvent* e = game::EventLog::find(s); e && e->kind == game::GameEventKind::Sighting)
      seen = e->result;
  ASSERT_TRUE(seen) << "the monster never saw him";
  EXPECT_NE(night.outcome, game::GameManager::Outcome::Died) << "caught after " << night.frames / 60 << " s";
}

TEST_F(AutoplayScenario, InARoomTheMonsterComesOnToItShutsTheDoorOnIt) {
  // A monster walking by looks into the rooms it finds open. With this seed the floor's monster comes along
  // floor 2's corridor towards the open door of a room off it, and he shuts the door on it from inside while
  // it is still beyond earshot, and it walks by.
  struct Case {
    unsigned seed;
    float seconds;
    const char* door;
    const char* without;
  };
  const Case cases[] = {
      // He has just gone in to look round the room when it comes on.
      {126, 60, "door2_10_9",
       "left open, it came to the doorway, heard him a step inside and caught him at 57 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " (" << c.without << ")");
    const Night night = play(1, c.seed, false, c.seconds);
    std::string shut;
    for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded() && shut.empty(); ++s)
      if (const game::GameEvent* e = game::EventLog::find(s);
          e && e->kind == game::GameEventKind::PlayerClosedDoor)
        shut = e->subjectName();
    EXPECT_EQ(shut, c.door);
    EXPECT_NE(night.outcome, game::GameManager::Outcome::Died)
        << "caught after " << night.frames / 60 << " s";
  }
}

TEST_F(AutoplayScenario, ShutInARoomWithAHideoutItHidesThere) {
  // Some monsters force a shut door they come to. With this seed he shuts the door of a room off floor 2's
  // corridor on the floor's monster coming on; the room has a hideout, and he must sit in it rather than
  // wait behind the door (waiting there, the monster forced the door 17 s later; he hid 6 s after that).
  const Night night = play(1, 100, false, 45);
  const game::GameEvent* shut = firstEvent(game::GameEventKind::PlayerClosedDoor, "door2_9_6");
  ASSERT_NE(shut, nullptr) << "he never shut the room's door";
  const game::GameEvent* hid = firstEvent(game::GameEventKind::Hid, nullptr, shut->time);
  ASSERT_NE(hid, nullptr) << "he never hid after shutting the door at " << shut->time << " s";
  EXPECT_LT(hid->time - shut->time, 2.0f);
  EXPECT_NE(night.outcome, game::GameManager::Outcome::Died) << "caught after " << night.frames / 60 << " s";
}

TEST_F(AutoplayScenario, LookingRoundAgainTheRoomsAMonstersWayKeptFromItComeFirst) {
  // Level 2 with floor 2's keys in hand and the building's own nurse on floor 1. With this seed every room
  // still to see soon lies past her way and he starts looking round floor 1 again; the rooms never looked
  // into come first once their ways are clear of her, and he takes the floor's normal key at 60 s, opens
  // its inner door at 118 s and takes the card key behind it. Looking round again nearest first, he went
  // back over the rooms near him and opened the inner door only at 239 s.
  const Night night = play(2, 6, false, 150, 0, true, nullptr, 1);
  const game::GameEvent* inner = firstEvent(game::GameEventKind::DoorUnlocked, "door1_20_13");
  ASSERT_NE(inner, nullptr) << "floor 1's inner door never opened in " << night.frames / 60 << " s";
  EXPECT_NE(firstEvent(game::GameEventKind::KeyTaken, nullptr, inner->time), nullptr)
      << "no key taken behind the inner door, opened at " << inner->time << " s";
}

TEST_F(AutoplayScenario, WithEveryKeyInHandItWaitsForTheWayOutToClear) {
  // Level 2 with every key of the night in hand and the building's own monsters. With this seed the way out
  // passes a monster again and again; he waits for it to clear rather than look round the rooms meanwhile,
  // and is out at 128 s. Looking round the rooms meanwhile, he was caught at 149 s.
  const Night night = play(2, 183, false, 150, 0, true, nullptr, 2);
  EXPECT_EQ(night.outcome, game::GameManager::Outcome::Won) << "after " << night.frames / 60 << " s";
}

TEST_F(AutoplayScenario, AtADoorWhoseButtonDoesNotShowItStepsOutAndInAgain) {
  // A door's button shows when he steps into its volume with the leaves at rest; stepped into while they
  // move (a monster's hand on the door, or his own), it shows none till he steps out and in again. Before
  // the operating room's shut door that way, he must not take it for locked: he did and went on, and in the
  // nights where a door taken so was the one his key opened, he never came back to it.
  loadNight(1, 1, false);
  ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
  step(12);
  SceneObject* doorObject = find("door2_3_6");
  ASSERT_NE(doorObject, nullptr);
  auto* door = doorObject->getComponent<game::DoorScript>();
  const Vec3 at = doorObject->transform().position();
  // The door's forward points out of the room, into the corridor.
  const Vec3 toCorridor = doorObject->transform().forward();
  placePlayer(at + toCorridor * 3.0f, 180);
  step(5);
  door->PlayerTrigger();
  step(120);
  ASSERT_TRUE(door->isOpened && !door->inProcess);
  door->PlayerTrigger();
  ASSERT_TRUE(door->inProcess);
  placePlayer(at + toCorridor * 0.9f, 180);
  for (int frame = 0; frame < 300 && door->inProcess; ++frame) step();
  ASSERT_FALSE(door->inProcess || door->isOpened);
  ASSERT_FALSE(shown("DoorBtn")) << "the button shows: nothing here to step back for";

  // No monster is awake: only his hand opens it.
  runner::AutoplayPlayer bot;
  for (int frame = 0; frame < 15 * 60 && !door->isOpened; ++frame) {
    bot.beforeFrame(1.0f / 60.0f);
    step();
  }
  bot.release();
  EXPECT_NE(firstEvent(game::GameEventKind::PlayerOpenedDoor, "door2_3_6"), nullptr)
      << "never opened it; he went on to " << find("Player")->transform().position().x << ", "
      << find("Player")->transform().position().z;
}

TEST_F(AutoplayScenario, FromTheTopOfTheFlightByTheRailsEndItGoesDownTheStairs) {
  // With every key in hand, level 2 heads for its exit on the floor below. Just by the rail's end at the top
  // of the flight the way turns twice within a few centimetres: cutting the first corner had him slide along
  // the rail, turn back, and stand turning there all night.
  const Vec3 byTheRail{32.3f, 6.05f, 7.9f};
  const Night night = play(2, 1, false, 15, 0, false, &byTheRail, 3);
  EXPECT_LT(night.lowest, 4.5f) << "still upstairs, at " << night.at.x << ", " << night.at.y << ", "
                                << night.at.z;
}

TEST_F(AutoplayScenario, ChasedThroughAnOpenDoorwayItShutsTheDoorBehindIt) {
  // With this seed the floor's monster finds him early, by the doorway of a room he runs into: a chase ends
  // at a shut door, so he shuts it once clear of its leaves.
  play(1, 16, true, 60);
  float found = -1;
  std::string shut;
  for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded() && shut.empty(); ++s) {
    const game::GameEvent* e = game::EventLog::find(s);
    if (!e) continue;
    if (found < 0 && (e->kind == game::GameEventKind::Sighting || e->kind == game::GameEventKind::StepHeard))
      found = e->time;
    if (found >= 0 && e->kind == game::GameEventKind::PlayerClosedDoor && e->time - found < 3.0f)
      shut = e->subjectName();
  }
  ASSERT_GE(found, 0) << "the monster never found him";
  EXPECT_FALSE(shut.empty()) << "no door shut within 3 s of the monster finding him at " << found << " s";
}

TEST_F(AutoplayScenario, GreetedAtTheFootOfTheStairsItIsOutOfSightWhenTheMonsterStarts) {
  // With the top floor's keys in hand, level 2 sends him down to find the next. The floor's wake-up volume
  // lies at the foot of the stairs, in sight of the monster it greets, which starts a few seconds after its
  // greeting: no hideout is reached in that time, but a room behind the next door is, and he must be in it
  // by then.
  const Vec3 byTheRail{32.3f, 6.05f, 7.9f};
  const Night night = play(2, 1, false, 20, 0, true, &byTheRail, 1);
  float woke = -1;
  int16_t monster = -1;
  std::vector<float> seen;
  for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded(); ++s) {
    const game::GameEvent* e = game::EventLog::find(s);
    if (!e) continue;
    if (e->kind == game::GameEventKind::MonsterWoke && woke < 0) {
      woke = e->time;
      monster = e->actor;
    }
    if (woke >= 0 && e->actor == monster && e->kind == game::GameEventKind::Sighting) seen.push_back(e->time);
  }
  ASSERT_GE(woke, 0) << "no monster woke below; " << static_cast<int>(night.outcome) << " after "
                     << night.frames / 60 << " s at " << night.at.x << ", " << night.at.y << ", "
                     << night.at.z;
  EXPECT_TRUE(seen.empty() || seen.front() > woke + 3.0f)
      << "seen " << seen.front() - woke << " s after the monster woke at " << woke << " s";
  EXPECT_NE(night.outcome, game::GameManager::Outcome::Died);
}

TEST_F(AutoplayScenario, GreetedWithEveryKeyInHandItRunsForTheExit) {
  // Level 2 with both floors' keys in hand, from the west end of floor 1's corridor: the floor's wake-up
  // volume lies on his way east to the exit, and the monster it greets will run at him a moment after. The
  // exit is nearer than any hideout it would not catch him on the way to, and out of the level is out of its
  // reach: he runs on and out, rather than turning to hide (with this seed he hid, came out and was caught).
  const Vec3 westEnd{3.0f, 3.05f, 8.0f};
  const Night night = play(2, 55, false, 90, 0, true, &westEnd, 2);
  bool greeted = false, hid = false;
  for (SceneObject* root : World::get().allRoots())
    for (const game::MonsterGreet* g : root->getComponentsInChildren<game::MonsterGreet>())
      greeted = greeted || g->triggered();
  for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded(); ++s)
    if (const game::GameEvent* e = game::EventLog::find(s); e && e->kind == game::GameEventKind::Hid)
      hid = true;
  EXPECT_TRUE(greeted) << "no monster was greeted on his way";
  EXPECT_FALSE(hid);
  EXPECT_EQ(night.outcome, game::GameManager::Outcome::Won)
      << "after " << night.frames / 60 << " s, at " << night.at.x << ", " << night.at.y << ", " << night.at.z;
}

TEST_F(AutoplayScenario, ChasedItLeavesOpenTheDoorItRunsThrough) {
  // Level 2 from the top of the flight with the top floor's keys in hand, a monster woken on each floor:
  // with this seed floor 1's one hears him at the foot of the stairs and runs at him through the rooms south
  // of the corridor, into the lobby he runs for. Shutting a door between himself and a monster must not shut
  // the way he runs: he shut the lobby's door in front of himself, turned away west and was caught at 25 s.
  const Vec3 byTheRail{32.3f, 6.05f, 7.9f};
  const Night night = play(2, 78, true, 30, 0, true, &byTheRail, 1);
  for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded(); ++s) {
    const game::GameEvent* e = game::EventLog::find(s);
    if (e && e->kind == game::GameEventKind::PlayerClosedDoor) {
      EXPECT_NE(e->subjectName(), "door1_12_9") << "the lobby's door shut at " << e->time << " s";
    }
  }
  EXPECT_NE(night.outcome, game::GameManager::Outcome::Died) << "caught after " << night.frames / 60 << " s";
}

TEST_F(AutoplayScenario, ChasedItRunsThroughAShutDoorForAHideoutBeforeAPlaceOutOfSight) {
  // Level 2 from the top of the flight with the top floor's keys in hand, a monster woken on each floor:
  // with this seed the top floor's one hears him through the floor as he walks floor 1's corridor and runs
  // at him (it must come down the stairs to reach him). The pharmacy's shut door is a step off and a hideout
  // lies behind it; a place out of sight along the corridor is nearer, and running there he met floor 1's
  // monster coming out of the lobby and was caught at 25 s.
  const Vec3 byTheRail{32.3f, 6.05f, 7.9f};
  const Night night = play(2, 79, true, 40, 0, true, &byTheRail, 1);
  bool opened = false;
  for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded(); ++s)
    if (const game::GameEvent* e = game::EventLog::find(s);
        e && e->kind == game::GameEventKind::PlayerOpenedDoor)
      opened = opened || e->subjectName() == "door1_22_6";
  EXPECT_TRUE(opened) << "the pharmacy's door never opened";
  EXPECT_NE(night.outcome, game::GameManager::Outcome::Died) << "caught after " << night.frames / 60 << " s";
}

}  // namespace
}  // namespace nw::scenario
