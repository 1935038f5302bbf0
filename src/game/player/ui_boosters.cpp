/*
 * Mirrors the state of PlayerBoosters in four images and forwards four named messages to it as
 * attempts to start a booster. RefreshView decides which images are shown and runs when the
 * component is enabled, while update() redraws the fills and the overlay. A change of ownership
 * while the HUD stays enabled therefore needs its own RefreshView call.
 */
#include "src/game/player/ui_boosters.h"

#include <algorithm>

#include "engine/core/log.h"
#include "src/common/instance.h"
#include "src/game/player/player_boosters.h"

namespace nw::game {

namespace {
constexpr int kKinds = 4;

// Fraction of the run still left, floored at zero: a timer of 3 with a maximum of 12 gives 0.25.
float timeLeft(const PlayerBoosters::Kind& k) { return std::max(0.0f, *k.timer / *k.timerMax); }
}  // namespace

UIBoosters* UIBoosters::Instance() {
  UIBoosters* found = Singleton<UIBoosters>::get();
  if (!found) Log::error("UIBoosters == NULL");
  return found;
}

// The order must match the indices of PlayerBoosters::kind(), because the loops below use one
// index for both.
Image* UIBoosters::image(int index) const {
  switch (index) {
    case 0:
      return speedUp.get();
    case 1:
      return invisible.get();
    case 2:
      return silent.get();
    default:
      return invincible.get();
  }
}

void UIBoosters::awake() {
  registerMessage("OnSpeedUp", [this](const std::string&) { OnSpeedUp(); });
  registerMessage("OnInvisible", [this](const std::string&) { OnInvisible(); });
  registerMessage("OnSilent", [this](const std::string&) { OnSilent(); });
  registerMessage("OnInvincible", [this](const std::string&) { OnInvincible(); });
}

void UIBoosters::onEnable() { RefreshView(); }

void UIBoosters::OnSpeedUp() {
  if (PlayerBoosters* b = PlayerBoosters::Instance()) b->TrySpeedUp();
}
void UIBoosters::OnInvisible() {
  if (PlayerBoosters* b = PlayerBoosters::Instance()) b->TryInvisible();
}
void UIBoosters::OnSilent() {
  if (PlayerBoosters* b = PlayerBoosters::Instance()) b->TrySilent();
}
void UIBoosters::OnInvincible() {
  if (PlayerBoosters* b = PlayerBoosters::Instance()) b->TryInvincible();
}

void UIBoosters::RefreshView() {
  PlayerBoosters* boosters = PlayerBoosters::Instance();
  if (!boosters) return;
  for (int i = 0; i < kKinds; ++i) {
    Image* img = image(i);
    if (!img) continue;
    PlayerBoosters::Kind k = boosters->kind(i);
    img->gameObject().setActive(*k.available || *k.on);
    // An owned booster that is idle shows a full image. One that runs but is no longer owned keeps
    // its old fill until update() sets it.
    if (*k.available) img->setFillAmount(*k.on ? timeLeft(k) : 1.0f);
  }
}

void UIBoosters::update() {
  PlayerBoosters* boosters = PlayerBoosters::Instance();
  const bool anyOn = boosters && boosters->isAnyBoosterOn();
  // Set before the early return, so the overlay is also hidden when there is no PlayerBoosters.
  if (SceneObject* effect = boosterEffect.get()) effect->setActive(anyOn);
  if (!boosters) return;
  for (int i = 0; i < kKinds; ++i) {
    PlayerBoosters::Kind k = boosters->kind(i);
    if (!*k.on) continue;
    if (Image* img = image(i)) img->setFillAmount(timeLeft(k));
  }
}

}  // namespace nw::game
