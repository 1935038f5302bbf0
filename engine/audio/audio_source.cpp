/*
 * Passes playback calls on to the shared AudioSystem, which holds the voices, so a source stores
 * only settings. The distance falloff is worked out here and read back by the system when it sets
 * gains.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"

namespace nw {
namespace {
// In the order of the AudioBus enumerators.
constexpr const char* kBusNames[] = {"Effects", "Ambience"};
}  // namespace

std::span<const char* const> enumNames(AudioBus) { return kBusNames; }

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

// With minDistance 1, ears 4 metres away get 0.25 at full blend and 0.625 at blend 0.5.
float AudioSource::attenuationAt(const Vec3& ears) const {
  const float blend = clamp01(spatialBlend);
  if (blend <= 0) return 1;
  const float distance = (transform().position() - ears).magnitude();
  float attenuation = 0;
  if (distance <= maxDistance) attenuation = distance <= minDistance ? 1.0f : minDistance / distance;
  return lerp(1.0f, attenuation, blend);
}

}  // namespace nw
