#pragma once
// Every sound of the player: footsteps on alternating feet, the level music, the key, the hideout, the
// boosters and the stings of death and level completion. A loud footstep is also the player's noise: it
// raises NotifyLoudStep, to which every monster subscribes its hearing.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/callback.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "src/common/countdown.h"

namespace nw::game {

class MonsterMind;

/// Subscribers to loud footsteps, called in the order they were added.
using LoudStep = Multicast<>;

class PlayerAudio : public Behaviour {
 public:
  NW_COMPONENT(PlayerAudio)
  static PlayerAudio* Instance();

  /// Its own clip is the key pick-up sound.
  Ref<AudioSource> keyPickUp;
  /// Its own clip is the hideout sound (entering and leaving).
  Ref<AudioSource> hideout;
  Ref<AudioSource> footLeft;
  Ref<AudioSource> footRight;
  /// At least two different clips.
  std::vector<std::shared_ptr<AudioClip>> footstepsNormal;
  /// Plays the death and level-complete stings.
  Ref<AudioSource> gameOverSounds;
  std::shared_ptr<AudioClip> gameOver1;
  /// One second of game time after gameOver1.
  std::shared_ptr<AudioClip> gameOver2;
  std::shared_ptr<AudioClip> levelComplete;
  std::shared_ptr<AudioClip> gameComplete;
  /// Start sounds in booster index order: speedUp, invisible, silent, invincible.
  std::vector<Ref<AudioSource>> boosterAudios;
  Ref<AudioSource> boosterEnd;
  Ref<AudioSource> music;
  std::shared_ptr<AudioClip> levels_1_2;
  std::shared_ptr<AudioClip> level_3;

  template <class V>
  void reflect(V& v) {
    v("keyPickUp", keyPickUp);
    v("hideout", hideout);
    v("footLeft", footLeft);
    v("footRight", footRight);
    v("footstepsNormal", footstepsNormal);
    v("gameOverSounds", gameOverSounds);
    v("gameOver1", gameOver1);
    v("gameOver2", gameOver2);
    v("levelComplete", levelComplete);
    v("gameComplete", gameComplete);
    v("boosterAudios", boosterAudios);
    v("boosterEnd", boosterEnd);
    v("music", music);
    v("levels_1_2", levels_1_2);
    v("level_3", level_3);
  }

  void start() override;
  void update() override;

  /// One footstep at `volume` (0..1); above 0.5 it is loud and alerts the subscribers.
  void PlayFootStep(float volume);
  /// Adds `monster`'s NoticeSound() to the loud-step subscribers (again on every call).
  void SubscribeMonsterEars(MonsterMind* monster);
  /// The first death sting now, the second one second of game time later.
  void PlayGameOver();
  /// The level-complete sting, or the game-complete one at level 3.
  void PlayLevelComplete();
  void PlayBooster(int index);
  void PlayBoosterEnd();
  void PlayKeyPickUp();
  void PlayHideout();

  // Read by tests: the clip and the foot of the last footstep played.
  const AudioClip* lastStepClip() const { return prevStepClip.get(); }
  const AudioSource* lastStepFoot() const { return prevFoot.get(); }

 private:
  Countdown gameOverTimer;
  std::shared_ptr<AudioClip> prevStepClip;
  Ref<AudioSource> prevFoot;
  LoudStep NotifyLoudStep;
};

}  // namespace nw::game
