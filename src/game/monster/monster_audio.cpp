#include "src/game/monster/monster_audio.h"

#include "engine/core/random.h"
#include "src/common/random_pick.h"

namespace nw::game {

namespace {

void playCut(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
  if (!source || !clip) return;
  if (source->isPlaying()) source->stop();
  source->playOneShot(clip);
}

}  // namespace

void MonsterAudio::awake() {
  registerMessage("PlayFootStep", [this](const std::string&) { PlayFootStep(); });
  drawStepsToNextMoan();
}

void MonsterAudio::drawStepsToNextMoan() {
  stepsToNextMoan = doesMoanOften ? Random::range(7, 11) : Random::range(12, 16);
}

void MonsterAudio::PlayFootStep() {
  const std::vector<std::shared_ptr<AudioClip>>& set = isBigMonster ? footstepsBig : footstepsNormal;
  // Every clip draws its key; the lowest key among those other than the last step wins. A set with no other
  // clip falls back to the lowest key of all, so a one-clip set repeats its clip.
  RandomKeyPick<size_t> other, any;
  for (size_t i = 0; i < set.size(); ++i) {
    const float key = Random::value();
    any.offer(i, key);
    if (set[i] != prevStepClip) other.offer(i, key);
  }
  if (any.empty()) return;
  const std::shared_ptr<AudioClip>& chosen = set[other.empty() ? any.chosen() : other.chosen()];
  playCut(footstep.get(), chosen);
  Moan();
  prevStepClip = chosen;
}

void MonsterAudio::Moan() {
  if (--stepsToNextMoan != 0) return;
  const bool alt = moanSoundAlt && Random::value() < 0.5f;
  playCut(mouth.get(), alt ? moanSoundAlt : moanSound);
  drawStepsToNextMoan();
}

}  // namespace nw::game
