/*
 * Runs a lamp through a dark pause and a burst of flickers, both timed by the one countdown
 * uniTimer. Starting a burst fills two parallel arrays with the full and lit length of each
 * flicker; update steps through them by currentSparkle, and the end of the last flicker draws a
 * new pause.
 */
#include "src/game/world/lamp_light.h"

#include "engine/core/clock.h"
#include "engine/core/random.h"

namespace nw::game {

void LampLight::onEnable() {
  // Room for the longest burst, so that no burst allocates.
  oneSparkle.reserve(MAX_SPARKLE_AMOUNT - 1);
  initSparkle.reserve(MAX_SPARKLE_AMOUNT - 1);
  show(false);
  isBlinking = false;
  uniTimer = Random::range(MIN_TIME_OFF, MAX_TIME_OFF);
}

void LampLight::update() {
  if (!isBlinking) {
    uniTimer -= Time::deltaTime();
    if (uniTimer >= 0) return;
    beginBurst();
    return;
  }
  const size_t c = static_cast<size_t>(currentSparkle);
  show(uniTimer > 0);
  uniTimer -= Time::deltaTime();
  // The timer starts at the lit length, so the flicker is over once it drops below lit minus full.
  // With 1.0 s full and 0.6 s lit, the lamp is on from 0.6 down to 0 and dark until -0.4.
  if (uniTimer < initSparkle[c] - oneSparkle[c]) {
    if (c + 1 == oneSparkle.size()) {
      endBurst();
    } else {
      currentSparkle = static_cast<int>(c + 1);
      uniTimer = initSparkle[c + 1];
    }
  }
}

void LampLight::beginBurst() {
  isBlinking = true;
  const float total = Random::range(MIN_TIME_TOTAL_BLINK, MAX_TIME_TOTAL_BLINK);
  const int n = Random::range(MIN_SPARKLE_AMOUNT, MAX_SPARKLE_AMOUNT);
  oneSparkle.assign(static_cast<size_t>(n), 0.0f);
  initSparkle.assign(static_cast<size_t>(n), 0.0f);
  float left = total;
  for (int i = 0; i < n; ++i) {
    const int k = n - i;  // flickers left, this one included
    float d = left;       // the last flicker takes all the time left
    if (k != 1) {
      // An even share of the time left, varied by up to 20 per cent: with 4 s and 4 flickers the
      // first takes 0.8 to 1.2 s. Subtracting each share makes the lengths add up to the total.
      d = (left / static_cast<float>(k)) * Random::range(0.8f, 1.2f);
      left -= d;
    }
    oneSparkle[static_cast<size_t>(i)] = d;
    initSparkle[static_cast<size_t>(i)] = d * Random::range(0.4f, 0.8f);
  }
  currentSparkle = 0;
  // The lamp itself changes in the next frame.
  uniTimer = initSparkle[0];
}

void LampLight::endBurst() {
  show(false);
  isBlinking = false;
  uniTimer = Random::range(MIN_TIME_OFF, MAX_TIME_OFF);
}

void LampLight::show(bool lit) {
  if (Light* light = targetLight.get()) light->setEnabled(lit);
  if (Renderer* body = lampRenderer.get()) body->material = lit ? lampOn : lampOff;
}

}  // namespace nw::game
