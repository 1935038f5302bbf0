/*
 * Freezes and mutes the game under an advert; the caller's flag carries an earlier freeze from
 * adPauseOn to adPauseOff.
 */
#include "src/ads/framework/ad_pause.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/clock.h"

namespace nw::game {

void adPauseOn(bool& wasPaused) {
  if (Time::timeScale() == 0) wasPaused = true;
  AudioListener::setVolume(0);
  Time::setTimeScale(0);
}

void adPauseOff(bool& wasPaused) {
  Time::setTimeScale(wasPaused ? 0 : 1);
  wasPaused = false;
  AudioListener::setVolume(1);
}

}  // namespace nw::game
