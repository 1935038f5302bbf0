/*
 * Chooses clips and plays them on the scene's audio sources. Footsteps and stings go through
 * playOnce() with a clip picked here, while boosters, key and hideout go through replay(), which
 * uses the source's own clip; both cut off what that source was playing. The second death sting
 * waits on a countdown that update() ticks.
 */
#include "src/game/player/player_audio.h"

#include "engine/core/clock.h"
#include "src/common/instance.h"
#include "src/common/random_pick.h"
#include "src/game/level/game_manager.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/player/player_boosters.h"

namespace nw::game {

namespace {
int currentLevel() {
  GameManager* gm = GameManager::Instance();
  // Without a game manager the level reads as 0, which selects the music of levels 1 and 2.
  return gm ? gm->gameLevel : 0;
}

/// Restarts a source's own clip.
void replay(AudioSource* source) {
  if (!source) return;
  if (source->isPlaying()) source->stop();
  source->play();
}

/// Plays `clip` once on `source`, cutting off what it played.
void playOnce(AudioSource* source, const std::shared_ptr<AudioClip>& clip, float volumeScale = 1) {
  if (!source) return;
  if (source->isPlaying()) source->stop();
  source->playOneShot(clip, volumeScale);
}
}  // namespace

PlayerAudio* PlayerAudio::Instance() { return Singleton<PlayerAudio>::get(); }

void PlayerAudio::start() {
  AudioSource* source = music.get();
  if (!source) return;
  source->clip = currentLevel() == 3 ? level_3 : levels_1_2;
  source->play();
}

void PlayerAudio::update() {
  if (gameOverTimer.tick(Time::deltaTime())) playOnce(gameOverSounds.get(), gameOver2);
}

void PlayerAudio::PlayFootStep(float volume) {
  PlayerBoosters* boosters = PlayerBoosters::Instance();
  // Returning here skips the noise as well as the sound, so no subscriber is called, and the
  // remembered foot and clip stay as they were.
  if (boosters && boosters->silent_on) return;

  // Before the first step prevFoot is empty, so with both feet set the left one sounds first, then
  // right, left and so on.
  AudioSource* foot = prevFoot.get() == footLeft.get() ? footRight.get() : footLeft.get();
  auto chosen = pickIndexByRandomKeys(footstepsNormal.size(),
                                      [&](size_t i) { return footstepsNormal[i] != prevStepClip; });
  // A scene with fewer than two different clips repeats the one it has rather than falling silent.
  if (!chosen && !footstepsNormal.empty()) chosen = pickIndexByRandomKeys(footstepsNormal.size());
  std::shared_ptr<AudioClip> clip = chosen ? footstepsNormal[*chosen] : nullptr;

  playOnce(foot, clip, volume);
  if (volume > 0.5f) NotifyLoudStep.invoke();
  prevStepClip = clip;
  prevFoot = foot;
}

void PlayerAudio::SubscribeMonsterEars(MonsterMind* monster) {
  // The callback holds a Ref and checks it at every loud step instead of keeping the raw pointer.
  Ref<MonsterMind> ears(monster);
  NotifyLoudStep.add(
      [ears] {
        if (MonsterMind* m = ears.get()) m->NoticeSound();
      },
      monster);
}

void PlayerAudio::PlayGameOver() {
  playOnce(gameOverSounds.get(), gameOver1);
  gameOverTimer.start(1.0f);
}

void PlayerAudio::PlayLevelComplete() {
  playOnce(gameOverSounds.get(), currentLevel() == 3 ? gameComplete : levelComplete);
}

void PlayerAudio::PlayBooster(int index) {
  if (index < 0 || index >= static_cast<int>(boosterAudios.size())) return;
  replay(boosterAudios[static_cast<size_t>(index)].get());
}

void PlayerAudio::PlayBoosterEnd() { replay(boosterEnd.get()); }
void PlayerAudio::PlayKeyPickUp() { replay(keyPickUp.get()); }
void PlayerAudio::PlayHideout() { replay(hideout.get()); }

}  // namespace nw::game
