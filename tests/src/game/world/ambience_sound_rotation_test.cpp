/*
 * Checks a sound that plays one randomly drawn clip a second after it starts, a slow turn about
 * the vertical, and that both stand still together with a lamp while time is frozen. Default
 * frames are 1/60 s, so times are counted in frames. The audio system is a single shared instance,
 * so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/render/light.h"
#include "engine/scene/scene_object.h"
#include "src/game/world/lamp_light.h"
#include "src/game/world/random_sound.h"
#include "src/game/world/slow_rotation.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

std::shared_ptr<AudioClip> silence(const std::string& name) {
  return AudioClip::create(name, std::vector<float>(200, 0.0f), 1, 1000);  // 0.2 s
}

// Brings the difference into -180 to 180 degrees, so a yaw of 50 matches an expected 410.
float angleDelta(float a, float b) { return std::remainder(a - b, 360.0f); }

class AmbienceTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    World::get().addSystem(&AudioSystem::instance());
    AudioSystem::instance().clear();
  }
  void TearDown() override {
    AudioSystem::instance().clear();
    WorldTest::TearDown();
  }

  RandomSound* makeSound(const std::string& name, size_t clips) {
    SceneObject* o = make(name);
    auto* sound = o->addComponent<RandomSound>();
    sound->snd = o->addComponent<AudioSource>();
    for (size_t i = 0; i < clips; ++i) sound->sounds.push_back(silence(name + std::to_string(i)));
    return sound;
  }
};

TEST_F(AmbienceTest, RandomSoundPlaysItsDrawnClipOnceASecondAfterItsFirstFrame) {
  struct Case {
    size_t clips;
    uint64_t seed;
  };
  const Case cases[] = {{1, 3}, {1, 99}, {3, 3}, {3, 99}, {4, 5}, {4, 12345}};
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clips << " clips, seed " << c.seed);
    // Seeded twice: the first draw predicts the clip, and the second seeding lets the sound make
    // that same draw when it starts.
    Random::seed(c.seed);
    const int expected = Random::range(0, static_cast<int>(c.clips));
    Random::seed(c.seed);
    RandomSound* sound = makeSound("Sound", c.clips);
    AudioSource* source = sound->snd.get();
    step();  // its first frame
    EXPECT_EQ(source->clip, sound->sounds[static_cast<size_t>(expected)]);
    EXPECT_FALSE(source->isPlaying());
    // 57 frames after the first are 0.95 s, still short of the second; the next three complete it.
    step(57);
    EXPECT_FALSE(source->isPlaying()) << "still waiting out its second";
    step(3);
    EXPECT_TRUE(source->isPlaying());
    for (int frame = 0; frame < 180; ++frame) {
      step();
      // The clip lasts 0.2 s, or 12 frames, so it has ended by frame 15. Silence for the rest of
      // the 3 s shows that it does not repeat.
      if (frame > 15) {
        ASSERT_FALSE(source->isPlaying()) << "played again at frame " << frame;
      }
    }
    // Removed so that the next case has only its own sound.
    world().destroy(&sound->gameObject());
    step();
  }
}

TEST_F(AmbienceTest, SlowRotationTurnsAboutTheVerticalKeepingPitchAndRoll) {
  SceneObject* fan = make("Fan");
  // The tilt matters: a turn about the fan's own leaning axis would disturb pitch and roll, which
  // must stay at 10 and 5.
  fan->transform().setLocalEulerAngles({10, 20, 5});
  fan->addComponent<SlowRotation>();
  wake();
  struct Case {
    int frames;
    float yaw;
  };
  // From a yaw of 20, 1 s adds 30 and gives 50, and 13 s add 390 and give 410.
  const Case cases[] = {{60, 50}, {120, 80}, {780, 410}};  // 30 degrees a second, past a full turn
  int done = 0;
  for (const Case& c : cases) {
    step(c.frames - done);
    done = c.frames;
    const Vec3 e = fan->transform().localEulerAngles();
    EXPECT_NEAR(angleDelta(e.y, c.yaw), 0, 0.05f) << c.frames << " frames";
    EXPECT_NEAR(angleDelta(e.x, 10), 0, 1e-2f);
    EXPECT_NEAR(angleDelta(e.z, 5), 0, 1e-2f);
  }
}

TEST_F(AmbienceTest, EverythingStandsStillWhileTheGameIsFrozen) {
  SceneObject* lampObj = make("Lamp");
  Light* light = lampObj->addComponent<Light>();
  auto* lamp = lampObj->addComponent<LampLight>();
  lamp->targetLight = light;
  RandomSound* sound = makeSound("Sound", 2);
  SceneObject* fan = make("Fan");
  fan->addComponent<SlowRotation>();
  wake();
  step();

  struct Snapshot {
    bool blinking, lit, playing;
    float timer, yaw;
  };
  auto snapshot = [&] {
    return Snapshot{lamp->blinking(), light->enabled(), sound->snd->isPlaying(), lamp->timer(),
                    fan->transform().localEulerAngles().y};
  };
  // Time scale is set back to 1 before the checks, so the caller goes on with running time. Values
  // are compared exactly, since not even a tiny advance is allowed.
  auto frozenFor = [&](float seconds) {
    const Snapshot before = snapshot();
    Time::setTimeScale(0);
    runFor(seconds);
    const Snapshot after = snapshot();
    Time::setTimeScale(1);
    EXPECT_EQ(after.blinking, before.blinking);
    EXPECT_EQ(after.lit, before.lit);
    EXPECT_EQ(after.playing, before.playing);
    EXPECT_EQ(after.timer, before.timer);
    EXPECT_EQ(after.yaw, before.yaw);
  };

  {
    SCOPED_TRACE("dark lamp, sound waiting");
    frozenFor(5);
  }
  EXPECT_FALSE(sound->snd->isPlaying());
  // Had the sound counted the 5 frozen seconds, it would have started before this point.
  step(60);
  EXPECT_TRUE(sound->snd->isPlaying()) << "the sound's second counts game time only";
  // One frame before the freeze and 60 after it make 61, about 30.5 degrees; the frozen time adds
  // nothing.
  EXPECT_NEAR(angleDelta(fan->transform().localEulerAngles().y, 61 * SlowRotation::speed * kFrame), 0, 0.05f);

  step(1, lamp->timer() + 0.001f);
  step(2);
  ASSERT_TRUE(lamp->blinking());
  ASSERT_TRUE(light->enabled());
  {
    SCOPED_TRACE("lamp lit in a burst");
    // Ten seconds outlast the longest burst of 5 s, so a lamp running on real time would have gone
    // dark.
    frozenFor(10);
  }
}

}  // namespace
}  // namespace nw::game
