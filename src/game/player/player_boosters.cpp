/*
 * Keeps the four boosters as parallel sets of fields that kind() maps to one index, so loading,
 * using, counting down and saving share the same code. A booster goes from available to on in
 * tryUse(), and update() switches it off when its time runs out. The index also selects the
 * settings key and the start sound, so all these orders must agree.
 */
#include "src/game/player/player_boosters.h"

#include "engine/core/clock.h"
#include "engine/platform/settings.h"
#include "src/ads/framework/zur_flurry.h"
#include "src/common/instance.h"
#include "src/common/settings_keys.h"
#include "src/game/level/event_log.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/ui_boosters.h"

namespace nw::game {

namespace {
constexpr int kKinds = 4;
}

PlayerBoosters* PlayerBoosters::Instance() { return Singleton<PlayerBoosters>::get(); }

// The pointers lead into this component, so writing through them changes its fields. Any index
// other than 0 to 2 yields the invincible set.
PlayerBoosters::Kind PlayerBoosters::kind(int index) {
  switch (index) {
    case 0:
      return {&speedUp_available, &speedUp_on, &speedUp_timer, &speedUp_timer_max};
    case 1:
      return {&invisible_available, &invisible_on, &invisible_timer, &invisible_timer_max};
    case 2:
      return {&silent_available, &silent_on, &silent_timer, &silent_timer_max};
    default:
      return {&invincible_available, &invincible_on, &invincible_timer, &invincible_timer_max};
  }
}

void PlayerBoosters::onEnable() {
  for (int i = 0; i < kKinds; ++i) *kind(i).available = Settings::getInt(keys::kBoosters[i], 0) == 1;
}

void PlayerBoosters::onDisable() {
  for (int i = 0; i < kKinds; ++i) Settings::setInt(keys::kBoosters[i], *kind(i).available ? 1 : 0);
}

void PlayerBoosters::TrySpeedUp() { tryUse(0); }
void PlayerBoosters::TryInvisible() { tryUse(1); }
void PlayerBoosters::TrySilent() { tryUse(2); }
void PlayerBoosters::TryInvincible() { tryUse(3); }

void PlayerBoosters::tryUse(int index) {
  Kind k = kind(index);
  if (!*k.available || *k.on) return;
  if (ZURFlurry* analytics = ZURFlurry::Instance())
    analytics->pSetEventKeyVal("Use booster", keys::kBoosters[index]);
  *k.available = false;
  *k.on = true;
  *k.timer = *k.timerMax;
  EventLog::record(GameEventKind::BoosterUsed, 0, transform().position(), keys::kBoosters[index]);
  if (PlayerAudio* audio = PlayerAudio::Instance()) audio->PlayBooster(index);
}

void PlayerBoosters::update() {
  const float dt = Time::deltaTime();
  for (int i = 0; i < kKinds; ++i) {
    Kind k = kind(i);
    // A timer at 0 or below is not running, so each end is handled once: with 0.01 s left, a 0.02
    // s frame takes it to -0.01 and ends the booster, and the next frame skips it.
    if (*k.timer <= 0) continue;
    *k.timer -= dt;
    if (*k.timer > 0) continue;
    *k.on = false;
    if (PlayerAudio* audio = PlayerAudio::Instance()) audio->PlayBoosterEnd();
    if (UIBoosters* ui = UIBoosters::Instance()) ui->RefreshView();
  }
}

}  // namespace nw::game
