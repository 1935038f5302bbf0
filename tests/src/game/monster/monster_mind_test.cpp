/*
 * Drives the monster's brain through hideout checks, catching the player, hearing footsteps and
 * pausing, and reads the outcome from the player's death flag, the cause-of-death text and the
 * brain's own flags and timers. The fixture adds the level flow, that text and two hideouts to the
 * common monster scene. The table tests build a new scene for each case, wake it and run a tick
 * before the case changes anything, so waking cannot overwrite the arranged state. The other tests
 * follow one monster through a sequence of steps in which each expectation depends on the state
 * left by the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text_format.h"
#include "engine/ui/text.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/ui_manager.h"
#include "src/game/world/hideout_script.h"
#include "tests/src/game/monster/monster_fixture.h"

namespace nw::game::test {
namespace {

/// The monster with the level flow and the HUD's cause-of-death text, and two hideouts.
class MonsterMindTest : public MonsterTest {
 protected:
  // Set anew by each SetUp, so a pointer copied before a table loop's SetUp would belong to an
  // earlier scene.
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  Text* cause = nullptr;
  HideoutScript* wardrobe = nullptr;
  HideoutScript* bed = nullptr;

  void SetUp() override {
    MonsterTest::SetUp();
    SceneObject* game = make("Game");
    gm = game->addComponent<GameManager>();
    ui = game->addComponent<UIManager>();
    cause = make("Cause", game)->addComponent<Text>();
    ui->causeOfDeath = cause;
    wardrobe = hideout("Wardrobe", {4, 1, 4});
    bed = hideout("Bed", {-4, 0.5f, 4});
  }
  HideoutScript* hideout(const std::string& name, const Vec3& at) {
    BoxCollider* v = volume("Hideout", at, {1, 2, 1});
    v->gameObject().setName(name);
    return v->gameObject().addComponent<HideoutScript>();
  }
  // Writes the hiding state directly and leaves the player where they stand, so a case can pick
  // any place and any number of seconds without playing them through.
  void hideIn(HideoutScript* place, float seconds) {
    triggers->isHiding = true;
    triggers->placeOfHiding = place;
    triggers->timeOfHiding = seconds;
  }
  bool killed() const { return movement->isDead(); }
};

TEST_F(MonsterMindTest, AHideoutCheckRevealsOnlyAPlayerHiddenThereLongEnoughAndNotShieldedByABooster) {
  const std::string found = toUpper(MonsterMind::kHideoutFoundText);
  const std::string useless = toUpper(MonsterMind::kHideoutUselessText);
  EXPECT_EQ(found, "MONSTER DISCOVERED YOUR HIDEOUT\nDON'T SIT IN A PLACE FOR TOO LONG");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const std::string* text;  // null: the player lives
  };
  // The lambdas capture `this` and read the fixture's pointers only when called, after the loop's
  // SetUp has replaced them.
  const Case cases[] = {
      {"hidden long enough", [this] { hideIn(wardrobe, 6); }, &found},
      {"not hiding", [] {}, nullptr},
      {"invincible", [this] { hideIn(wardrobe, 6), boosters->invincible_on = true; }, nullptr},
      {"invisible", [this] { hideIn(wardrobe, 6), boosters->invisible_on = true; }, nullptr},
      {"in another hideout", [this] { hideIn(bed, 6); }, nullptr},
      {"not long enough", [this] { hideIn(wardrobe, 5); }, nullptr},
      {"not long enough, but a nurse coming back",
       [this] {
         // One second is far below the limit of 5, so only the nurse's returning state can explain
         // this kill.
         hideIn(wardrobe, 1);
         mind->iAmNurse = true;
         mind->nurseStates[4] = true;
       },
       &found},
      {"a failed draw", [this] { hideIn(wardrobe, 6), mind->chanceToRevealHidingPlayer = 0; }, nullptr},
      {"hideouts useless against it",
       [this] {
         // With a limit this small the other text is expected: 0.02 s is past 0.01 s, but the
         // player is told something different from the 6 s against 5 s case.
         hideIn(wardrobe, 0.02f);
         mind->maxPlayerHidingTime = 0.01f;
       },
       &useless},
      {"already dead",
       [this] {
         hideIn(wardrobe, 6);
         movement->Die();
         // Emptied so that a text found afterwards can only come from the check itself.
         cause->text.clear();
       },
       nullptr},
      {"the level just won",
       [this] {
         hideIn(wardrobe, 6);
         gm->LevelComplete(gm->gameLevel);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The limit is exclusive: 6 s of hiding is enough, exactly 5 s is not. The chance of 1 on the
    // next line takes luck out of every case but the failed draw.
    mind->maxPlayerHidingTime = 5;
    mind->chanceToRevealHidingPlayer = 1;
    wake();
    tick();
    c.arrange();
    // Keeps a death made by the arrangement apart from one made by the check, as `killed()` is
    // true after both.
    const bool deadBefore = killed();
    mind->CheckHideout(wardrobe->gameObject());
    EXPECT_EQ(killed() && !deadBefore, c.text != nullptr);
    EXPECT_EQ(cause->text, c.text ? *c.text : "");
    EXPECT_EQ(mind->isRelaxing, c.text != nullptr);
    if (c.text) {
      EXPECT_FLOAT_EQ(mind->currentActionTimer, MonsterMind::kAfterKillPause);
    }
    TearDown();
  }
}

TEST_F(MonsterMindTest, TheMonstersVolumeEnteringTheHideoutChecksItOncePerEntry) {
  mind->maxPlayerHidingTime = 0;
  wake();
  tick();
  hideIn(wardrobe, 1);
  // The first entry's draw misses; a sure chance while the monster stays inside changes nothing, since
  // staying draws no more; the next entry finds the player at once.
  mind->chanceToRevealHidingPlayer = 0;
  monster->transform().setPosition({4, 0, 4});
  // Moving the transform raises no event by itself; a few short steps let physics notice the
  // overlap.
  step(3, 0.02f);
  ASSERT_FALSE(killed());
  mind->chanceToRevealHidingPlayer = 1;
  step(30, 0.02f);
  EXPECT_FALSE(killed()) << "staying inside drew again";
  // The monster has to leave the volume, or moving back would not count as a new entry.
  monster->transform().setPosition({4, 0, -6});
  step(3, 0.02f);
  EXPECT_FALSE(killed());
  monster->transform().setPosition({4, 0, 4});
  step(3, 0.02f);
  EXPECT_TRUE(killed());
  EXPECT_EQ(cause->text, toUpper(MonsterMind::kHideoutUselessText));
}

TEST_F(MonsterMindTest, AChasingMonsterCatchesTheVisiblePlayerWithinAMetreButNotTwice) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool caught;
  };
  const Case cases[] = {
      {"chasing, half a metre away", [] {}, true},
      {"invincible", [this] { boosters->invincible_on = true; }, false},
      {"hiding, even at no distance",
       [this] {
         hideIn(wardrobe, 0);
         monster->transform().setPosition({0, 0, 0});
       },
       false},
      {"patrolling, not chasing", [this] { mind->isChasingPlayer = false; }, false},
      {"already dead", [this] { movement->Die(), cause->text.clear(); }, false},
      {"the level won", [this] { gm->LevelComplete(gm->gameLevel); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    vision->setEnabled(false);
    // Disabling the vision is not enough, since it still answers when asked; the short far plane
    // is what keeps the player out of sight.
    eyes->farClipPlane = 0.2f;  // sight plays no part here
    wake();
    mind->setEnabled(true);
    tick();
    monster->transform().setPosition({0, 0, -0.5f});
    // The agent keeps a position of its own, so it is moved along with the transform.
    monsterAgent->warp({0, 0, -0.5f});
    mind->isChasingPlayer = true;
    mind->isRelaxing = false;
    // Long enough not to run out during the single tick below, which would let the brain change
    // its action.
    mind->currentActionTimer = 5;
    // Runs after the chase is set up, so a case can still clear the chase flag or move the
    // monster.
    c.arrange();
    const bool deadBefore = killed();
    tick();
    EXPECT_EQ(killed() && !deadBefore, c.caught);
    EXPECT_EQ(cause->text, c.caught ? "怪物抓住了你" : "");
    TearDown();
  }
}

TEST_F(MonsterMindTest, EnabledInSightItChasesAtOnceAndEveryEnablingSubscribesItsEarsAgain) {
  wake();
  tick();
  mind->setEnabled(true);
  EXPECT_TRUE(mind->canSeePlayer);
  EXPECT_TRUE(mind->isChasingPlayer);
  EXPECT_FLOAT_EQ(monsterAgent->speed, mind->chaseSpeed);
  EXPECT_FLOAT_EQ(mind->currentActionTimer, mind->checkPlayerWhileChasingPeriod);

  mind->setEnabled(false);
  mind->setEnabled(true);
  mind->isChasingPlayer = false;
  LogCapture log;
  audio->PlayFootStep(1);
  // One footstep is heard twice because disabling does not unsubscribe: the first enabling's
  // subscription is still there beside the second's.
  EXPECT_EQ(log.count("Monster hears your step"), 2);
}

TEST_F(MonsterMindTest, ALoudStepDuringAPauseArmsTheChaseButThePauseKeepsControlUntilItsTimerRunsOut) {
  // Facing the player, it would start chasing on being enabled, and the step could not be shown to
  // be the cause.
  monster->transform().setEulerAngles({0, 180, 0});  // looking away
  wake();
  mind->setEnabled(true);
  tick();
  ASSERT_FALSE(mind->isChasingPlayer);
  mind->isRelaxing = true;
  mind->currentActionTimer = 1;
  audio->PlayFootStep(1);
  EXPECT_TRUE(mind->isChasingPlayer);
  EXPECT_TRUE(mind->isRelaxing);
  // The loud step re-armed the timer with the chase period; the pause ends when that runs out.
  EXPECT_FLOAT_EQ(mind->currentActionTimer, mind->checkPlayerWhileChasingPeriod);
  int frames = 0;
  while (mind->isRelaxing && frames < 100) tick(), ++frames;
  // Rounded up because a remainder shorter than a tick still takes a whole frame.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(mind->checkPlayerWhileChasingPeriod / kTick)));
  EXPECT_TRUE(mind->isChasingPlayer);
  // This is the period a new route arms, although the chase flag is still set.
  EXPECT_FLOAT_EQ(mind->currentActionTimer, mind->newRouteSwitchPeriod);
}

}  // namespace
}  // namespace nw::game::test
