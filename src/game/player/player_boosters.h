#pragma once
// The four one-shot boosters of a level: loaded from the settings store when enabled, run on game time
// when used, and written back (spent or still owned) when disabled.

#include "engine/scene/component_types.h"

namespace nw::game {

class PlayerBoosters : public Behaviour {
 public:
  NW_COMPONENT(PlayerBoosters)
  static PlayerBoosters* Instance();
  /// Loads the owned boosters before the HUD's booster buttons are first refreshed.
  int wakeOrder() const override { return -10; }

  /// Owned and not used in this level.
  bool speedUp_available = false;
  bool invisible_available = false;
  bool silent_available = false;
  bool invincible_available = false;
  /// Running.
  bool speedUp_on = false;
  bool invisible_on = false;
  bool silent_on = false;
  bool invincible_on = false;
  /// Seconds of game time left while running.
  float speedUp_timer = 0;
  float invisible_timer = 0;
  float silent_timer = 0;
  float invincible_timer = 0;
  /// Durations, seconds (positive).
  float speedUp_timer_max = 0;
  float invisible_timer_max = 0;
  float silent_timer_max = 0;
  float invincible_timer_max = 0;

  template <class V>
  void reflect(V& v) {
    v("speedUp_timer_max", speedUp_timer_max);
    v("invisible_timer_max", invisible_timer_max);
    v("silent_timer_max", silent_timer_max);
    v("invincible_timer_max", invincible_timer_max);
  }

  /// At least one booster runs.
  bool isAnyBoosterOn() const { return speedUp_on || invisible_on || silent_on || invincible_on; }

  void TrySpeedUp();
  void TryInvisible();
  void TrySilent();
  void TryInvincible();

  void onEnable() override;
  void onDisable() override;
  void update() override;

  /// The fields of one kind, by booster index (0 speedUp .. 3 invincible).
  struct Kind {
    bool* available;
    bool* on;
    float* timer;
    float* timerMax;
  };
  Kind kind(int index);

 private:
  void tryUse(int index);
};

}  // namespace nw::game
