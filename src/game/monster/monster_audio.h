#pragma once
// The monster's two voices: its feet, one step per footfall of the walk animation (an animation event calls
// PlayFootStep), and its mouth, a moan every 12 to 15 steps (7 to 10 when it moans often).

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class MonsterAudio : public Behaviour {
 public:
  NW_COMPONENT(MonsterAudio)

  /// Steps with the heavy footstep set.
  bool isBigMonster = false;
  /// The feet's voice.
  Ref<AudioSource> footstep;
  std::vector<std::shared_ptr<AudioClip>> footstepsNormal;
  std::vector<std::shared_ptr<AudioClip>> footstepsBig;
  /// The mouth's voice.
  Ref<AudioSource> mouth;
  std::shared_ptr<AudioClip> moanSound;
  /// An alternative moan, taken half of the time; may be empty.
  std::shared_ptr<AudioClip> moanSoundAlt;
  /// Moans every 7 to 10 steps instead of every 12 to 15.
  bool doesMoanOften = false;

  template <class V>
  void reflect(V& v) {
    v("isBigMonster", isBigMonster);
    v("footstep", footstep);
    v("footstepsNormal", footstepsNormal);
    v("footstepsBig", footstepsBig);
    v("mouth", mouth);
    v("moanSound", moanSound);
    v("moanSoundAlt", moanSoundAlt);
    v("doesMoanOften", doesMoanOften);
  }

  void awake() override;

  /// One footfall: a clip of the set other than the last one (the only clip again when the set holds no
  /// other), cutting the previous step short; every few steps also a moan.
  void PlayFootStep();

  // Read by tests.
  int stepsLeftToMoan() const { return stepsToNextMoan; }
  const AudioClip* lastStepClip() const { return prevStepClip.get(); }

 private:
  void Moan();
  void drawStepsToNextMoan();

  std::shared_ptr<AudioClip> prevStepClip;
  int stepsToNextMoan = 0;
};

}  // namespace nw::game
