#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"

namespace nw {

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  AudioSystem::instance().startVoice(*this, clip, 1, true);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  AudioSystem::instance().startVoice(*this, oneShot, volumeScale, false);
}

void AudioSource::stop() { AudioSystem::instance().stopVoices(*this); }

bool AudioSource::isPlaying() const { return AudioSystem::instance().isPlaying(*this); }

float AudioSource::time() const { return AudioSystem::instance().mainVoiceTime(*this); }

}  // namespace nw
