/*
 * Runs one level from start to end and keeps the money, the level clock and the stored progress.
 * awake() reads gold and level from the settings, start() sets the clock going and update() drives
 * it. A death takes two steps, GameOver() and, after a delay counted in update(), TrueGameOver();
 * a win goes through LevelComplete(). Both ends set the time scale to 0, and Restart(), ToMenu()
 * and ToShop() put it back to 1 before loading a scene.
 */
#include "src/game/level/game_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/platform/settings.h"
#include "engine/scene/world.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/ads/framework/zur_flurry.h"
#include "src/ads/framework/zur_hz_show.h"
#include "src/common/instance.h"
#include "src/common/scene_indices.h"
#include "src/common/settings_keys.h"
#include "src/game/level/event_log.h"
#include "src/game/level/tutorial_manager.h"
#include "src/game/level/ui_manager.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_movement.h"

namespace nw::game {
namespace {

constexpr int kIncomePerMinute = 50;
constexpr float kGameOverDelay = 3.0f;
constexpr float kAdGapSeconds = 150.0f;

void setTexts(const std::vector<Ref<Text>>& texts, const std::string& value) {
  for (const auto& t : texts)
    if (Text* text = t.get()) text->text = value;
}

}  // namespace

GameManager* GameManager::Instance() { return Singleton<GameManager>::get(); }

// Changes to the money go through here, so the member, the stored gold and the texts stay equal.
void GameManager::setMoney(int value) {
  money_ = value;
  Settings::setInt(keys::kGold, value);
  setTexts(totalMoneys, std::to_string(value));
}

void GameManager::addAutoCountingIncome(int value) {
  levelIncome_ += value;
  setMoney(money_ + value);
  setTexts(incomeMoneys, std::to_string(levelIncome_));
}

void GameManager::awake() {
  registerMessage("Restart", [this](const std::string& a) { Restart(a == "true"); });
  registerMessage("ToMenu", [this](const std::string& a) { ToMenu(a == "true"); });
  registerMessage("ToShop", [this](const std::string&) { ToShop(); });
  setMoney(Settings::getInt(keys::kGold, 0));
  levelIncome_ = 0;
  // Adding 0 leaves the money alone but writes the starting 0 into the income texts.
  addAutoCountingIncome(0);
  gameLevel = Settings::getInt(keys::kLevel, 0);
  // Needs gameLevel, so it follows the settings read.
  EventLog::beginLevel(gameLevel);
}

void GameManager::start() {
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ShowStartGame();
  timeInSeconds_ = 0;
  previousMinutes_ = 0;
  runTimer = true;
}

void GameManager::update() {
  if (runTimer) {
    timeInSeconds_ += Time::deltaTime();
    currentMissionTimeMs_ = std::llround(timeInSeconds_ * 1000.0);
    // 125.4 s is 125400 ms, giving 2 minutes and 5 seconds, shown as "02:05"; after 59:59 the text
    // starts again at 00:00.
    const int minutes = static_cast<int>((currentMissionTimeMs_ / 60000) % 60);
    const int seconds = static_cast<int>((currentMissionTimeMs_ / 1000) % 60);
    const std::string text = formatPadded(minutes, 2) + ":" + formatPadded(seconds, 2);
    // Pays once when the minute shown changes; start() sets 0, so the first minute pays nothing
    // until 01:00.
    if (minutes != previousMinutes_) {
      previousMinutes_ = minutes;
      addAutoCountingIncome(kIncomePerMinute);
      if (SceneObject* message = timedMessage.get()) message->setActive(true);
    }
    setTexts(timers, text);
  }
  if (trueGameOverTimer_ > 0) {
    trueGameOverTimer_ -= Time::deltaTime();
    // Fires once: a timer at or below 0 fails the outer test from the next frame on.
    if (trueGameOverTimer_ <= 0) TrueGameOver();
  }
}

void GameManager::GameOver() {
  runTimer = false;
  outcome_ = Outcome::Died;
  if (UIManager* ui = UIManager::Instance()) ui->InitGameOver();
  trueGameOverTimer_ = kGameOverDelay;
}

void GameManager::TrueGameOver() {
  ZURHZshow* scheduler = ZURHZshow::Instance();
  // Losing and winning share this gap: 100 s after the last show nothing is shown, after 151 s an
  // ad is asked for.
  if (scheduler->timerFromLastShow > kAdGapSeconds) scheduler->Show("lose");
  ZURFlurry::Instance()->pSetEventStr("Lose Level " + std::to_string(gameLevel));
  if (UIManager* ui = UIManager::Instance()) ui->TrueGameOver();
  Time::setTimeScale(0);
}

void GameManager::LevelComplete(int level) {
  if (level != gameLevel) return;
  outcome_ = Outcome::Won;
  if (const PlayerMovement* player = PlayerMovement::Instance())
    EventLog::record(GameEventKind::LevelWon, 0, player->transform().position(), {},
                     static_cast<float>(level));
  ZURHZshow* scheduler = ZURHZshow::Instance();
  if (scheduler->timerFromLastShow > kAdGapSeconds) scheduler->Show("win");
  ZURFlurry::Instance()->pSetEventStr("Win Level " + std::to_string(gameLevel));
  Time::setTimeScale(0);
  // Levels 1 to 3 use rewards 0 to 2; the test keeps the index in range, and level 0 pays nothing.
  if (level >= 1 && level <= 3) addAutoCountingIncome(levelrewards[level - 1]);
  if (PlayerAudio* audio = PlayerAudio::Instance()) audio->PlayLevelComplete();
  if (UIManager* ui = UIManager::Instance()) ui->EndLevel();
  // The maximum never falls when an earlier level is replayed: winning level 1 with 4 stored keeps
  // 4. Winning level 3 stores 4 here, while the level to play next stays at 3.
  Settings::setInt(keys::kMaxLevel, std::max(gameLevel + 1, Settings::getInt(keys::kMaxLevel, 1)));
  Settings::setInt(keys::kLevel, std::min(gameLevel + 1, 3));
}

void GameManager::Restart(bool fromPause) {
  Time::setTimeScale(1);
  if (UIManager* ui = UIManager::Instance()) ui->Loading();
  if (fromPause) ZURFlurry::Instance()->pSetEventStr("Tap Replay PW");
  ZURFlurry::Instance()->pSetEventStr("Replay Level " + std::to_string(gameLevel));
  // A win has already stored the next level, so this puts the present one back for awake() to
  // read.
  Settings::setInt(keys::kLevel, gameLevel);
  World::get().loadScene(scenes::kBuilding);
}

void GameManager::leaveTo(int scene) {
  World::get().loadScene(scene);
  if (AdEmpty* bridge = AdEmpty::Instance()) bridge->ADShowNative(true);
}

void GameManager::ToMenu(bool fromPause) {
  // ToMenu() and ToShop() load the same scene; the number stored here, 1 or 2, tells the two
  // apart.
  Settings::setInt(keys::kMenuWindowN, 1);
  Time::setTimeScale(1);
  if (UIManager* ui = UIManager::Instance()) ui->Loading();
  if (fromPause) ZURFlurry::Instance()->pSetEventStr("Tap Main Menu PW");
  leaveTo(scenes::kMenu);
}

void GameManager::ToShop() {
  Settings::setInt(keys::kMenuWindowN, 2);
  Time::setTimeScale(1);
  if (UIManager* ui = UIManager::Instance()) ui->Loading();
  leaveTo(scenes::kMenu);
}

void WorldInit::awake() {
  // Entries that are unset or have no root are skipped.
  for (const TemplateRef& t : templates)
    if (t && t->root) World::get().instantiate(*t->root);
}

// Runs when this component's object is enabled, apart from GameManager::GameOver().
void GameOver::onEnable() {
  Log::info("游戏结束");
  if (AdEmpty* bridge = AdEmpty::Instance()) bridge->ADShowChaPing();
}

}  // namespace nw::game
