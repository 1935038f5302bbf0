/*
 * Showing a prompt activates its object, remembers it and sets the time scale to 0; Hide reverses
 * this. The stored flag of a hint is read before showing but written only in Hide, so a hint
 * counts as seen once it has been closed.
 */
#include "src/game/level/tutorial_manager.h"

#include "engine/core/clock.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "src/common/instance.h"
#include "src/common/settings_keys.h"
#include "src/game/level/game_manager.h"

namespace nw::game {

TutorialManager* TutorialManager::Instance() { return Singleton<TutorialManager>::get(); }

void TutorialManager::awake() {
  registerMessage("Hide", [this](const std::string&) { Hide(); });
}

void TutorialManager::show(const Ref<SceneObject>& prompt) {
  if (SceneObject* p = prompt.get()) p->setActive(true);
  isShown_ = prompt;
  Time::setTimeScale(0);
}

void TutorialManager::showOnce(const Ref<SceneObject>& prompt, const char* key) {
  if (Settings::getInt(key, 0) == 0) show(prompt);
}

void TutorialManager::ShowStartGame() {
  GameManager* game = GameManager::Instance();
  // Without a GameManager the level counts as 0, so nothing is shown and time keeps running.
  switch (game ? game->gameLevel : 0) {
    case 1:
      show(TStartGame);
      break;
    case 2:
      show(TLevel2);
      break;
    case 3:
      show(TLevel3);
      break;
    default:
      break;
  }
}

void TutorialManager::ShowMonsterInfo() { showOnce(TMonsterInfo, keys::kTMonsterInfo); }
void TutorialManager::ShowDoorLocked() { showOnce(TDoorLocked, keys::kTDoorLocked); }
void TutorialManager::ShowFoundKey() { showOnce(TFoundKey, keys::kTFoundKey); }
void TutorialManager::ShowFoundHideout() { showOnce(TFoundHideout, keys::kTFoundHideout); }

void TutorialManager::Hide() {
  SceneObject* shown = isShown_.get();
  if (shown) shown->setActive(false);
  // The intros of levels 2 and 3 have no entry, so closing them stores nothing.
  const std::pair<const Ref<SceneObject>*, const char*> flags[] = {
      {&TStartGame, keys::kTStartGame},       {&TMonsterInfo, keys::kTMonsterInfo},
      {&TDoorLocked, keys::kTDoorLocked},     {&TFoundKey, keys::kTFoundKey},
      {&TFoundHideout, keys::kTFoundHideout},
  };
  for (const auto& [prompt, key] : flags) {
    // Without the test of shown, an unassigned prompt would match when nothing is shown, and its
    // flag would be stored.
    if (shown && prompt->get() == shown) {
      Settings::setInt(key, 1);
      break;
    }
  }
  Time::setTimeScale(1);
}

}  // namespace nw::game
