/*
 * Drives a monster's footsteps one call at a time and checks which clips start on its two audio
 * sources. PlayFootStep is the single entry point: it starts a step on the feet and, after a
 * varying number of steps, a moan on the mouth. The recording backend keeps the starts in order
 * and knows what is still playing, so the tests read results from it. Their loops call SetUp and
 * TearDown themselves to give each case a new monster.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "src/game/monster/monster_audio.h"
#include "support/recording_audio.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

std::shared_ptr<AudioClip> clip(const std::string& name) {
  return AudioClip::create(name, std::vector<float>(3000, 0.0f), 1, 1000);  // 3 s of silence
}

/// A monster's two voices with three normal footstep clips, two big ones and a moan. No time passes, so
/// every clip started is still playing unless something stopped it.
class MonsterAudioTest : public test::WorldTest {
 protected:
  // Replaces every pointer the fixture holds, so a test that calls it again must set its options
  // afterwards and before wake().
  void SetUp() override {
    WorldTest::SetUp();
    auto backend = std::make_unique<test::RecordingBackend>();
    // The raw pointer is taken before ownership moves to the audio system, as the tests still need
    // to read the recording.
    sound = backend.get();
    AudioSystem::instance().setBackend(std::move(backend));
    world().addSystem(&AudioSystem::instance());
    SceneObject* o = make("Monster");
    feet = make("Feet", o)->addComponent<AudioSource>();
    mouth = make("Mouth", o)->addComponent<AudioSource>();
    audio = o->addComponent<MonsterAudio>();
    audio->footstep = feet;
    audio->mouth = mouth;
    audio->footstepsNormal = {stepA, stepB, stepC};
    audio->footstepsBig = {bigA, bigB};
    audio->moanSound = moan;
  }
  void TearDown() override {
    AudioSystem::instance().clear();
    WorldTest::TearDown();
  }

  test::RecordingBackend* sound = nullptr;
  AudioSource* feet = nullptr;
  AudioSource* mouth = nullptr;
  MonsterAudio* audio = nullptr;
  std::shared_ptr<AudioClip> stepA = clip("stepA"), stepB = clip("stepB"), stepC = clip("stepC");
  std::shared_ptr<AudioClip> bigA = clip("bigA"), bigB = clip("bigB");
  std::shared_ptr<AudioClip> moan = clip("moan"), moanAlt = clip("moanAlt");
};

// Clips are compared by identity, not by their place in the list. With stepA, stepA, stepB, going
// from the first entry to the second would still be a repeat, so the two sounds have to alternate.
TEST_F(MonsterAudioTest, NoFootstepClipPlaysTwiceInARowAndAOneClipSetRepeatsIt) {
  struct Case {
    const char* what;
    bool big;
    std::vector<std::shared_ptr<AudioClip>> normal;
    std::set<const AudioClip*> expected;
    bool repeats;
  };
  const Case cases[] = {
      {"three clips", false, {stepA, stepB, stepC}, {stepA.get(), stepB.get(), stepC.get()}, false},
      {"the big set", true, {stepA, stepB, stepC}, {bigA.get(), bigB.get()}, false},
      {"two copies of one clip and another", false, {stepA, stepA, stepB}, {stepA.get(), stepB.get()}, false},
      {"one clip", false, {stepA}, {stepA.get()}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    audio->isBigMonster = c.big;
    audio->footstepsNormal = c.normal;
    wake();
    std::set<const AudioClip*> played;
    const AudioClip* last = nullptr;
    for (int i = 0; i < 60; ++i) {
      audio->PlayFootStep();
      const std::vector<const AudioClip*> now = sound->playing(feet);
      ASSERT_EQ(now.size(), 1u) << "a new step cuts the last one short";
      EXPECT_EQ(now[0], audio->lastStepClip());
      // On the first step `last` is null, so the comparison passes without a previous clip.
      if (!c.repeats) {
        EXPECT_NE(now[0], last) << "step " << i;
      }
      last = now[0];
      played.insert(now[0]);
    }
    EXPECT_EQ(played, c.expected);
    TearDown();
  }
}

// Each mode gathers 120 gaps, three from each of 40 seeds. The sets must match exactly, so a gap
// outside the range fails, and so does a length within it that never turns up. The first gap is
// counted from waking.
TEST_F(MonsterAudioTest, AMoanComesEveryTwelveToFifteenStepsOrSevenToTenWhenOftenAndLeavesTheFeetAlone) {
  for (bool often : {false, true}) {
    SCOPED_TRACE(often ? "often" : "seldom");
    std::set<int> gaps;
    for (int seed = 1; seed <= 40; ++seed) {
      SetUp();
      Random::seed(static_cast<uint64_t>(seed));
      audio->doesMoanOften = often;
      wake();
      int sinceMoan = 0;
      int moans = 0;
      while (moans < 3) {
        audio->PlayFootStep();
        ++sinceMoan;
        // Also ends the loop if moans stop coming: the sixteenth step without one fails the test.
        ASSERT_LE(sinceMoan, 15);
        const std::vector<const AudioClip*> mouthNow = sound->playing(mouth);
        EXPECT_EQ(sound->playing(feet).size(), 1u) << "a moan does not touch the feet, a step not the mouth";
        // A moan starts after the footstep of the same call, so the newest start belongs to the
        // mouth only on a step that moaned.
        if (sound->started.back().source != mouth) continue;
        EXPECT_EQ(mouthNow.size(), 1u) << "the moan stops the last one";
        gaps.insert(sinceMoan);
        sinceMoan = 0;
        ++moans;
      }
      TearDown();
    }
    EXPECT_EQ(gaps, often ? (std::set<int>{7, 8, 9, 10}) : (std::set<int>{12, 13, 14, 15}));
  }
}

// Counts 200 moans for each setup. An even choice gives about 100 of each clip, so asking for more
// than 70 leaves room for chance but still catches a strong bias.
TEST_F(MonsterAudioTest, WithAnAlternativeEachMoanTakesEitherClipWithoutOneAlwaysTheMain) {
  for (bool withAlt : {false, true}) {
    SCOPED_TRACE(withAlt ? "with the alternative" : "main only");
    SetUp();
    audio->moanSoundAlt = withAlt ? moanAlt : nullptr;
    wake();
    int alt = 0, main = 0;
    while (alt + main < 200) {
      audio->PlayFootStep();
      if (sound->started.back().source != mouth) continue;
      (sound->started.back().clip == moanAlt.get() ? alt : main)++;
    }
    if (withAlt) {
      EXPECT_GT(alt, 70);
      EXPECT_GT(main, 70);
    } else {
      EXPECT_EQ(alt, 0);
    }
    TearDown();
  }
}

}  // namespace
}  // namespace nw::game
