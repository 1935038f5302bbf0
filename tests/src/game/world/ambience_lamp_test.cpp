/*
 * Checks a lamp that waits in the dark for a random pause, then flickers in a short burst and goes
 * dark again. One test predicts the random draws from a seed, another watches many bursts frame by
 * frame, and the last interrupts a burst by switching the object off. Long pauses are crossed in a
 * single large frame, while bursts are followed in frames of kTick so that single flickers can be
 * seen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <set>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "src/game/world/lamp_light.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

// A lamp: its light, a visible body with a glowing look when lit, and the flicker control.
class LampLightTest : public test::WorldTest {
 protected:
  static constexpr float kTick = 0.005f;  // s, frames while watching a burst

  void SetUp() override {
    WorldTest::SetUp();
    lampObj = make("Lamp");
    light = lampObj->addComponent<Light>();
    body = lampObj->addComponent<MeshRenderer>();
    lamp = lampObj->addComponent<LampLight>();
    lamp->targetLight = light;
    lamp->lampRenderer = body;
    lamp->lampOn.emissionColor = Color(1, 0.9f, 0.6f, 1);
    lamp->lampOff.color = Color(0.3f, 0.3f, 0.3f, 1);
  }

  bool lit() const { return light->enabled(); }
  // Covers the whole resting state: light off, dark look on the body, and a newly drawn pause
  // within its limits.
  void expectDark() const {
    EXPECT_FALSE(lamp->blinking());
    EXPECT_FALSE(lit());
    EXPECT_EQ(body->material, lamp->lampOff);
    EXPECT_GE(lamp->timer(), LampLight::MIN_TIME_OFF);
    EXPECT_LE(lamp->timer(), LampLight::MAX_TIME_OFF);
  }
  /// Runs out the dark pause in one frame; the burst begins in it.
  void skipPause() {
    step(1, lamp->timer() + 0.001f);
    ASSERT_TRUE(lamp->blinking());
  }

  SceneObject* lampObj = nullptr;
  Light* light = nullptr;
  MeshRenderer* body = nullptr;
  LampLight* lamp = nullptr;
};

// The draws a lamp makes from a given seed: its first pause, then its first burst.
struct ExpectedLamp {
  float pause;
  float total;
  std::vector<float> lengths;
  std::vector<float> litParts;
};

// Must make the same draws in the same order and with the same ranges as the lamp, since one extra
// or swapped draw shifts the values after it. The integer range leaves out its upper end, so 3 to
// 6 yields 3, 4 or 5.
ExpectedLamp replayDraws(uint64_t seed) {
  Random::seed(seed);
  ExpectedLamp e;
  e.pause = Random::range(10.0f, 40.0f);
  e.total = Random::range(2.0f, 5.0f);
  const int n = Random::range(3, 6);
  float left = e.total;
  for (int i = 0; i < n; ++i) {
    float d = left;
    // Each flicker takes an even share of what is left, varied by up to a fifth; the last takes
    // the rest without a draw, so the lengths add up to the total. With 4 s and 4 flickers, a
    // factor of 1.2 gives 1.2 s and leaves 2.8 s for three.
    if (n - i != 1) {
      d = left / static_cast<float>(n - i) * Random::range(0.8f, 1.2f);
      left -= d;
    }
    e.lengths.push_back(d);
    e.litParts.push_back(d * Random::range(0.4f, 0.8f));
  }
  return e;
}

TEST_F(LampLightTest, DrawsThePauseThenTheBurstInOrder) {
  // Kept off during wake(), so that the lamp draws its pause only when switched on after seeding.
  lampObj->setActive(false);
  wake();
  for (uint64_t seed : {1u, 7u, 2024u, 12345u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const ExpectedLamp e = replayDraws(seed);
    // The replay used up the sequence, so the seed is set again for the lamp.
    Random::seed(seed);
    lampObj->setActive(true);
    expectDark();
    EXPECT_FLOAT_EQ(lamp->timer(), e.pause);
    step(1, e.pause - 0.01f);
    EXPECT_FALSE(lamp->blinking()) << "dark for the whole pause";
    step(1, 0.02f);
    ASSERT_TRUE(lamp->blinking());
    EXPECT_FALSE(lit()) << "the lamp changes in the frame after the burst begins";
    ASSERT_EQ(lamp->flickerLengths().size(), e.lengths.size());
    for (size_t i = 0; i < e.lengths.size(); ++i) {
      EXPECT_FLOAT_EQ(lamp->flickerLengths()[i], e.lengths[i]) << "flicker " << i;
      EXPECT_FLOAT_EQ(lamp->flickerLitParts()[i], e.litParts[i]) << "flicker " << i;
    }
    step(1, kTick);
    EXPECT_TRUE(lit());
    EXPECT_EQ(body->material, lamp->lampOn);
    lampObj->setActive(false);
  }
}

TEST_F(LampLightTest, BurstsOfThreeToFiveFlickersFillTheirTotal) {
  wake();
  std::set<size_t> counts;
  // If the three counts are equally likely, 40 bursts miss one of them about 3 times in 10
  // million.
  for (int burst = 0; burst < 40; ++burst) {
    SCOPED_TRACE(testing::Message() << "burst " << burst);
    skipPause();
    const std::vector<float> lengths = lamp->flickerLengths();
    const std::vector<float> litParts = lamp->flickerLitParts();
    const size_t n = lengths.size();
    counts.insert(n);
    ASSERT_GE(n, 3u);
    ASSERT_LE(n, 5u);
    const float total = std::accumulate(lengths.begin(), lengths.end(), 0.0f);
    EXPECT_GE(total, LampLight::MIN_TIME_TOTAL_BLINK - 1e-4f);
    EXPECT_LE(total, LampLight::MAX_TIME_TOTAL_BLINK + 1e-4f);
    for (size_t i = 0; i < n; ++i) {
      EXPECT_GT(lengths[i], 0);
      EXPECT_GE(litParts[i], lengths[i] * 0.4f - 1e-5f);
      EXPECT_LE(litParts[i], lengths[i] * 0.8f + 1e-5f);
    }

    // Watch the lamp through the burst: n lit stretches, as long as the lit parts, within the total.
    int frames = 0, litFrames = 0, flashes = 0;
    bool wasLit = false;
    // The longest burst is 5 s, or 1000 frames; the cap makes an endless one fail instead of
    // hanging the test.
    while (lamp->blinking() && frames < 2000) {
      step(1, kTick);
      ++frames;
      const bool on = lit();
      EXPECT_EQ(body->material, on ? lamp->lampOn : lamp->lampOff);
      if (on) ++litFrames;
      if (on && !wasLit) ++flashes;
      wasLit = on;
    }
    EXPECT_EQ(flashes, static_cast<int>(n));
    // Switching happens only on whole frames, so each flicker may be off by about one frame, with
    // one more for the end. Five flickers allow 0.03 s.
    const float slack = static_cast<float>(n + 1) * kTick;
    EXPECT_NEAR(frames * kTick, total, slack);
    EXPECT_NEAR(litFrames * kTick, std::accumulate(litParts.begin(), litParts.end(), 0.0f), slack);
    expectDark();
  }
  EXPECT_EQ(counts, (std::set<size_t>{3, 4, 5}));
}

TEST_F(LampLightTest, SwitchingTheLampOffAndOnDropsTheBurst) {
  wake();
  skipPause();
  // The burst begins in one frame and the light follows in the next, so the lamp is lit by now.
  step(2, kTick);
  ASSERT_TRUE(lit());
  lampObj->setActive(false);
  lampObj->setActive(true);
  expectDark();
  // A new pause lasts at least MIN_TIME_OFF, so staying just below it must show no flicker; a
  // burst that had survived would light up here.
  step(1, LampLight::MIN_TIME_OFF - 0.01f);
  EXPECT_FALSE(lamp->blinking());
  EXPECT_FALSE(lit());
}

}  // namespace
}  // namespace nw::game
