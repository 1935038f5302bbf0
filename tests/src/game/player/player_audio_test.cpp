/*
 * Checks which sounds the player's audio component starts and which monsters hear the footsteps. A
 * step picks a foot and a clip, plays it, and alerts the subscribed monsters if it is loud enough;
 * while the silence booster is on it does none of this. Hearing is counted through log lines, and
 * timing through frames of 1/16 s with silent clips whose lengths are chosen so that isPlaying()
 * tells them apart.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/game/level/game_manager.h"
#include "tests/src/game/player/player_fixture.h"

namespace nw::game {
namespace {

using test::PlayerTest;
using test::silentClip;

// Logged once for each subscription that hears a step, so its count is the number of hearings, not
// of monsters.
constexpr const char* kHeard = "Monster hears your step";

class PlayerAudioTest : public PlayerTest {
 protected:
  AudioSource* source(const char* name, std::shared_ptr<AudioClip> clip = nullptr) {
    auto* s = make(name, body)->addComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
};

TEST_F(PlayerAudioTest, StepsAlternateFeetAndNeverRepeatAClipWhateverTheDraws) {
  auto stepC = silentClip("stepC", 0.1f);
  for (size_t clips : {2u, 3u}) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::to_string(clips) + " clips, seed " + std::to_string(seed));
      SetUp();
      // The fixture already supplies stepA and stepB, so the third clip is added only for the
      // second round.
      if (clips == 3) audio->footstepsNormal.push_back(stepC);
      wake();
      // Seeded after wake(), so random draws made while waking cannot shift the sequence under
      // test.
      Random::seed(seed);
      std::vector<const AudioClip*> played;
      for (int i = 0; i < 8; ++i) {
        audio->PlayFootStep(1);
        EXPECT_EQ(audio->lastStepFoot(), i % 2 == 0 ? footLeft : footRight);
        EXPECT_TRUE(audio->lastStepFoot()->isPlaying());
        played.push_back(audio->lastStepClip());
        if (i > 0) {
          EXPECT_NE(played[i], played[i - 1]);
        }
      }
      if (clips == 2) {
        EXPECT_TRUE(played[0] == stepA.get() || played[0] == stepB.get());
        // With two clips, never repeating one forces strict alternation: whatever came first
        // returns on every even step.
        for (int i = 2; i < 8; ++i) EXPECT_EQ(played[i], played[i % 2]);
      }
      TearDown();
    }
  }
}

TEST_F(PlayerAudioTest, OnlyStepsLouderThanHalfAlertTheMonsters) {
  struct Case {
    float volume;
    int heard;
  };
  // The threshold itself is excluded: 0.5 is exact in a float and stays unheard, while 0.51 is
  // heard.
  const Case cases[] = {{1.0f, 1}, {0.51f, 1}, {0.5f, 0}, {0.2f, 0}, {0.0f, 0}};
  listeningMonster();
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    LogCapture log;
    audio->PlayFootStep(c.volume);
    EXPECT_EQ(log.count(kHeard), c.heard);
    EXPECT_TRUE(audio->lastStepFoot()->isPlaying());
  }
}

TEST_F(PlayerAudioTest, EverySubscriptionHearsEachLoudStepAndOnlyWithinItsDistance) {
  wake();
  {
    LogCapture log;
    audio->PlayFootStep(1);  // nobody listens yet
    EXPECT_EQ(log.count(kHeard), 0);
  }
  MonsterMind* near = listeningMonster(3, 10);
  audio->SubscribeMonsterEars(near);            // enabled twice: hears twice
  MonsterMind* far = listeningMonster(20, 10);  // out of earshot
  MonsterMind* gone = listeningMonster(1, 10);
  // Destroyed while still subscribed and well within earshot: if it were still called, the count
  // below would be 3.
  world().destroy(&gone->gameObject());
  tick();

  LogCapture log;
  audio->PlayFootStep(1);
  // Both hearings come from near, one per subscription; far stands at 20 with a hearing distance
  // of 10.
  EXPECT_EQ(log.count(kHeard), 2);
  EXPECT_TRUE(near->isChasingPlayer);
  EXPECT_FALSE(far->isChasingPlayer);
}

TEST_F(PlayerAudioTest, SilenceSwallowsStepsAndTheNextOneTakesTheFootAfterTheLastPlayed) {
  listeningMonster();
  wake();
  audio->PlayFootStep(1);  // left
  const AudioClip* lastClip = audio->lastStepClip();
  tick(4);  // the 0.1 s step has faded
  ASSERT_FALSE(footLeft->isPlaying());

  boosters->silent_on = true;
  LogCapture log;
  // An odd number of swallowed steps matters: if they advanced the foot, the next audible step
  // would fall on the left again.
  for (int i = 0; i < 3; ++i) audio->PlayFootStep(1);
  EXPECT_EQ(log.count(kHeard), 0);
  EXPECT_FALSE(footLeft->isPlaying());
  EXPECT_FALSE(footRight->isPlaying());
  EXPECT_EQ(audio->lastStepClip(), lastClip);

  boosters->silent_on = false;
  audio->PlayFootStep(1);
  EXPECT_EQ(audio->lastStepFoot(), footRight);
  EXPECT_NE(audio->lastStepClip(), lastClip);
  EXPECT_EQ(log.count(kHeard), 1);
}

TEST_F(PlayerAudioTest, DeathPlaysTheSecondStingOneSecondOfGameTimeAfterTheFirst) {
  AudioSource* stings = source("Stings");
  audio->gameOverSounds = stings;
  // The first clip ends well before 1 s, so a source playing at that point can only be playing the
  // second.
  audio->gameOver1 = silentClip("gameOver1", 0.2f);
  audio->gameOver2 = silentClip("gameOver2", 3.0f);
  wake();
  audio->PlayGameOver();
  EXPECT_TRUE(stings->isPlaying());
  tick(8);
  EXPECT_FALSE(stings->isPlaying());  // the first sting is over
  tick(7);                            // 0.9375 s
  EXPECT_FALSE(stings->isPlaying());
  tick();  // 1 s
  EXPECT_TRUE(stings->isPlaying());
}

TEST_F(PlayerAudioTest, LevelThreeHasItsOwnMusicAndTheGameCompleteSting) {
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    SetUp();
    // The level is stored before the manager exists and before wake(), so the music is chosen for
    // this level.
    Settings::setInt("Level", level);
    make("Game")->addComponent<GameManager>();
    AudioSource* music = source("Music");
    AudioSource* stings = source("Stings");
    audio->music = music;
    audio->levels_1_2 = silentClip("levels_1_2", 60);
    audio->level_3 = silentClip("level_3", 60);
    audio->gameOverSounds = stings;
    audio->levelComplete = silentClip("levelComplete", 0.2f);
    audio->gameComplete = silentClip("gameComplete", 3.0f);
    wake();
    tick();
    EXPECT_EQ(music->clip, level == 3 ? audio->level_3 : audio->levels_1_2);
    EXPECT_TRUE(music->isPlaying());

    audio->PlayLevelComplete();
    tick(8);  // 0.5 s: only the long game-complete sting still plays
    EXPECT_EQ(stings->isPlaying(), level == 3);
    // 32 frames make 2 s in all, still inside the 3 s clip and long past the 0.2 s one.
    tick(24);  // and no second sting follows
    EXPECT_EQ(stings->isPlaying(), level == 3);
    TearDown();
  }
}

TEST_F(PlayerAudioTest, OwnClipSoundsRestartFromTheBeginning) {
  auto clip = silentClip("long", 5);
  audio->keyPickUp = source("Key", clip);
  audio->hideout = source("Hideout", clip);
  audio->boosterEnd = source("BoosterEnd", clip);
  // All four slots are filled so that index 2, used below, picks a source of its own.
  for (int i = 0; i < 4; ++i) audio->boosterAudios.emplace_back(source("Booster", clip));
  wake();
  struct Case {
    const char* name;
    AudioSource* source;
    std::function<void()> play;
  };
  const Case cases[] = {
      {"key", audio->keyPickUp.get(), [&] { audio->PlayKeyPickUp(); }},
      {"hideout", audio->hideout.get(), [&] { audio->PlayHideout(); }},
      {"booster end", audio->boosterEnd.get(), [&] { audio->PlayBoosterEnd(); }},
      {"silence booster", audio->boosterAudios[2].get(), [&] { audio->PlayBooster(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.play();
    tick(16);
    // The clip lasts 5 s, so after 16 frames it is 1 s in and still playing; the second call must
    // rewind it to 0.
    EXPECT_NEAR(c.source->time(), 1.0f, 0.01f);
    c.play();
    EXPECT_NEAR(c.source->time(), 0.0f, 0.01f);
    EXPECT_TRUE(c.source->isPlaying());
  }
}

}  // namespace
}  // namespace nw::game
