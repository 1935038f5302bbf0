/*
 * Picks a clip at start and plays it from a routine after a short wait.
 */
#include "src/game/world/random_sound.h"

#include "engine/core/random.h"

namespace nw::game {

void RandomSound::start() { startRoutine(playLater()); }

Routine RandomSound::playLater() {
  if (sounds.empty()) co_return;
  const int index = Random::range(0, static_cast<int>(sounds.size()));
  if (AudioSource* source = snd.get()) source->clip = sounds[static_cast<size_t>(index)];
  co_await WaitForSeconds{1};
  // Resolved again after the wait, since the source may have gone in the meantime.
  if (AudioSource* source = snd.get()) source->play();
}

}  // namespace nw::game
