#pragma once
// A lamp that stays dark and now and then flickers in a short burst: 3 to 5 flickers over 2 to 5 s, each
// lit for 40 to 80 per cent of its length, then dark again for 10 to 40 s. Game time: a frozen game holds
// the lamp as it is.

#include <vector>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class LampLight : public Behaviour {
 public:
  NW_COMPONENT(LampLight)

  /// Shortest and longest dark pause, s.
  static constexpr float MIN_TIME_OFF = 10.0f;
  static constexpr float MAX_TIME_OFF = 40.0f;
  /// Shortest and longest burst, s.
  static constexpr float MIN_TIME_TOTAL_BLINK = 2.0f;
  static constexpr float MAX_TIME_TOTAL_BLINK = 5.0f;
  /// Flickers in a burst: from MIN_SPARKLE_AMOUNT up to, not including, MAX_SPARKLE_AMOUNT.
  static constexpr int MIN_SPARKLE_AMOUNT = 3;
  static constexpr int MAX_SPARKLE_AMOUNT = 6;

  Ref<Light> targetLight;
  /// The lamp's visible body.
  Ref<Renderer> lampRenderer;
  /// The body's look when lit and when dark.
  Material lampOn;
  Material lampOff;

  template <class V>
  void reflect(V& v) {
    v("targetLight", targetLight);
    v("lampRenderer", lampRenderer);
    v("lampOn", lampOn);
    v("lampOff", lampOff);
  }

  /// Dark, with a fresh pause; a running burst is dropped.
  void onEnable() override;
  void update() override;

  bool blinking() const { return isBlinking; }
  /// Full length (s) of each flicker of the current or last burst.
  const std::vector<float>& flickerLengths() const { return oneSparkle; }
  /// Lit part (s) of each flicker of the current or last burst.
  const std::vector<float>& flickerLitParts() const { return initSparkle; }
  /// Dark phase: seconds until the next burst.
  float timer() const { return uniTimer; }

 private:
  void beginBurst();
  void endBurst();
  void show(bool lit);

  bool isBlinking = false;
  std::vector<float> oneSparkle;
  std::vector<float> initSparkle;
  int currentSparkle = 0;
  // Dark phase: time left until the next burst. Burst: time left in the lit part of the running flicker,
  // going negative through its dark part.
  float uniTimer = 0;
};

}  // namespace nw::game
