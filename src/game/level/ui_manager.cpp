/*
 * Switches the HUD's panels and passes the context buttons' actions on to PlayerTriggers. Messages
 * registered at wake lead to the public methods, most of which go through SetActiveAll to clear or
 * restore the play HUD before adjusting single panels. Pausing also stops scaled time, and
 * resuming starts it again.
 */
#include "src/game/level/ui_manager.h"

#include "engine/core/clock.h"
#include "engine/core/text_format.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/ads/framework/zur_flurry.h"
#include "src/ads/framework/zur_hz_show.h"
#include "src/common/instance.h"
#include "src/game/level/game_manager.h"
#include "src/game/player/player_triggers.h"

namespace nw::game {
namespace {

// An unassigned panel is skipped, so a scene need not fill every field.
void show(const Ref<SceneObject>& o, bool state) {
  if (SceneObject* obj = o.get()) obj->setActive(state);
}

bool playerHiding() {
  PlayerTriggers* triggers = PlayerTriggers::Instance();
  return triggers && triggers->isHiding;
}

}  // namespace

UIManager* UIManager::Instance() { return Singleton<UIManager>::get(); }

void UIManager::awake() {
  // The lambdas below capture nothing, so they convert to plain function pointers; the message's
  // string argument is ignored.
  auto bind = [this](const char* name, void (*call)(UIManager&)) {
    registerMessage(name, [this, call](const std::string&) { call(*this); });
  };
  bind("DoorInteract", [](UIManager& u) { u.DoorInteract(); });
  bind("StartHiding", [](UIManager& u) { u.StartHiding(); });
  bind("StartRevealing", [](UIManager& u) { u.StartRevealing(); });
  bind("PickUpKey", [](UIManager& u) { u.PickUpKey(); });
  bind("ShowMap", [](UIManager& u) { u.ShowMap(); });
  bind("HideMap", [](UIManager& u) { u.HideMap(); });
  bind("PauseOn", [](UIManager& u) { u.PauseOn(); });
  bind("PauseOff", [](UIManager& u) { u.PauseOff(); });
}

void UIManager::SetActiveAll(bool state) {
  show(inGameUI, state);
  show(mobileControl, state);
  // Turning the HUD off closes the map too, but turning it on doesn't reopen the map.
  if (!state) show(mapView, false);
}

void UIManager::DoorInteract() {
  if (PlayerTriggers* triggers = PlayerTriggers::Instance()) triggers->DoorInteract();
}

void UIManager::StartHiding() {
  show(hideBtn, false);
  if (PlayerTriggers* triggers = PlayerTriggers::Instance()) triggers->StartHiding();
}

void UIManager::StartRevealing() {
  show(revealBtn, false);
  if (PlayerTriggers* triggers = PlayerTriggers::Instance()) triggers->StartRevealing();
}

void UIManager::PickUpKey() {
  show(pickBtn, false);
  if (PlayerTriggers* triggers = PlayerTriggers::Instance()) triggers->PickUpKey();
}

void UIManager::ShowMap() {
  ZURFlurry::Instance()->pSetEventStr("Enter Map");
  SetActiveAll(false);
  // This must follow SetActiveAll(false), which would otherwise hide the map again.
  show(mapView, true);
}

void UIManager::HideMap() {
  ZURFlurry::Instance()->pSetEventStr("Close Map");
  show(mapView, false);
  SetActiveAll(true);
  // SetActiveAll(true) has just shown the touch controls, so they are hidden again for a player
  // who is still hiding.
  if (playerHiding()) show(mobileControl, false);
}

void UIManager::PauseOn() {
  show(pause, true);
  SetActiveAll(false);
  ZURHZshow::Instance()->Show("pause");
  Time::setTimeScale(0);
  if (AdEmpty* bridge = AdEmpty::Instance()) bridge->ADShowNative(true);
}

void UIManager::PauseOff() {
  ZURFlurry::Instance()->pSetEventStr("Tap Resume PW");
  show(pause, false);
  SetActiveAll(true);
  if (playerHiding()) show(mobileControl, false);
  Time::setTimeScale(1);
}

void UIManager::InitGameOver() {
  SetActiveAll(false);
  show(initGameOver, true);
}

void UIManager::CauseOfDeath(const std::string& cause) {
  if (Text* text = causeOfDeath.get()) text->text = toUpper(cause);
}

void UIManager::TrueGameOver() {
  show(trueGameOver, true);
  if (AdEmpty* bridge = AdEmpty::Instance()) bridge->ADShowChaPing();
}

void UIManager::EndLevel() {
  SetActiveAll(false);
  GameManager* game = GameManager::Instance();
  // Level 1 uses panel 0. Without a GameManager the index is -1, so no end panel is shown, though
  // the HUD still goes off.
  int index = game ? game->gameLevel - 1 : -1;
  if (index >= 0 && index < static_cast<int>(levelsEnd.size()))
    show(levelsEnd[static_cast<size_t>(index)], true);
  if (AdEmpty* bridge = AdEmpty::Instance()) bridge->ADShowChaPing();
}

void UIManager::Loading() {
  SetActiveAll(false);
  show(pause, false);
  show(initGameOver, false);
  // Every end panel is closed, so the level that was played doesn't matter here.
  for (const auto& panel : levelsEnd) show(panel, false);
  show(loading, true);
}

}  // namespace nw::game
