/*
 * Keeps the voice list in step with the sources that started it. startVoice() adds a silent voice,
 * and sync() later gives it gains and drops voices that have finished or lost their source. A
 * frame begins with sync() and then the back end's update; lateStep() syncs again to pick up what
 * changed during the frame. Methods that touch the voice list hold the back end's lock meanwhile.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/clock.h"

namespace nw {

AudioSystem& AudioSystem::instance() {
  static AudioSystem system;
  return system;
}

// Null installs the null back end, so `backend_` is set from here on and Lock can dereference it
// unchecked.
AudioSystem::AudioSystem() { setBackend(nullptr); }

// The order matters: the old back end stops before the output format changes under it, and the
// format is set before start(), after which the new one may pull at once.
void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (backend_) backend_->stop();
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  mixer_.setOutput(backend_->sampleRate(), backend_->channels());
  backend_->start(mixer_);
}

void AudioSystem::startVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                             bool main) {
  Lock lock(*backend_);
  if (main)
    std::erase_if(mixer_.voices, [&](const AudioVoice& v) { return v.main && v.source.get() == &source; });
  AudioVoice v;
  v.id = ++nextId_;
  v.clip = std::move(clip);
  // A one-shot plays once even when its source is set to loop.
  v.loop = main && source.loop;
  v.source = &source;
  v.volumeScale = volumeScale;
  v.main = main;
  v.gainLeft = v.gainRight = 0;  // heard from the next gain update on, within this frame
  mixer_.voices.push_back(std::move(v));
}

void AudioSystem::stopVoices(const AudioSource& source) {
  Lock lock(*backend_);
  std::erase_if(mixer_.voices, [&](const AudioVoice& v) { return v.source.get() == &source; });
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
  Lock lock(*backend_);
  // Finished voices remain in the list until the next sync(), so they have to be skipped here.
  return std::any_of(mixer_.voices.begin(), mixer_.voices.end(),
                     [&](const AudioVoice& v) { return !v.finished && v.source.get() == &source; });
}

float AudioSystem::mainVoiceTime(const AudioSource& source) const {
  Lock lock(*backend_);
  // Divides by the clip's own rate, not the output rate: cursor 22050 in a 44100 Hz clip is 0.5
  // seconds.
  for (const AudioVoice& v : mixer_.voices)
    if (v.main && !v.finished && v.source.get() == &source)
      return static_cast<float>(v.cursor / static_cast<double>(v.clip->frequency()));
  return 0;
}

size_t AudioSystem::voiceCount() const {
  Lock lock(*backend_);
  return static_cast<size_t>(std::count_if(mixer_.voices.begin(), mixer_.voices.end(),
                                           [](const AudioVoice& v) { return !v.finished; }));
}

void AudioSystem::clear() {
  Lock lock(*backend_);
  mixer_.voices.clear();
}

void AudioSystem::setMasterVolume(float volume) { masterVolume_ = clamp01(volume); }

void AudioSystem::setBusVolume(AudioBus bus, float volume) {
  busVolumes_[static_cast<size_t>(bus)] = clamp01(volume);
}

float AudioSystem::busVolume(AudioBus bus) const { return busVolumes_[static_cast<size_t>(bus)]; }

void AudioSystem::playingSounds(std::vector<PlayingSound>& out) const {
  out.clear();
  Lock lock(*backend_);
  for (const AudioVoice& v : mixer_.voices)
    if (!v.finished && v.source) out.push_back({v.source, v.clip});
}

void AudioSystem::beginFrame() {
  sync();
  backend_->update(mixer_, static_cast<double>(Time::unscaledDeltaTime()));
}

void AudioSystem::componentDestroyed(Component& c) {
  if (auto* source = dynamic_cast<AudioSource*>(&c)) stopVoices(*source);
}

void AudioSystem::sync() {
  Lock lock(*backend_);
  // Has to come first, because the loops below dereference `v.source` without a check.
  std::erase_if(mixer_.voices, [](const AudioVoice& v) { return v.finished || !v.source; });
  mixer_.masterGain = AudioListener::volume() * masterVolume_;
  if (mixer_.voices.empty()) return;

  const Transform* ears = nullptr;
  bool anySpatial = false;
  for (const AudioVoice& v : mixer_.voices) anySpatial = anySpatial || v.source->spatialBlend > 0;
  if (anySpatial) {
    const AudioListener* l = listener_.get();
    if (!l || !l->isActiveAndEnabled()) {
      // May find nothing; `ears` then stays null and spatial voices play like flat ones, without
      // falloff or panning.
      l = World::get().findObjectOfType<AudioListener>();
      listener_ = const_cast<AudioListener*>(l);
    }
    if (l) ears = &l->transform();
  }

  for (AudioVoice& v : mixer_.voices) {
    const AudioSource& s = *v.source;
    // Lets a change of the source's loop setting reach a sound already playing.
    if (v.main) v.loop = s.loop;
    float gain = clamp01(s.volume) * std::max(0.0f, v.volumeScale) * busVolume(s.bus);
    float pan = 0;  // -1 left .. 1 right
    const float blend = clamp01(s.spatialBlend);
    if (blend > 0 && ears) {
      const Vec3 offset = s.transform().position() - ears->position();
      const float distance = offset.magnitude();
      gain *= s.attenuationAt(ears->position());
      // Avoids dividing by a distance near zero; a sound at the ears stays centred.
      if (distance > 1e-4f) pan = blend * dot(offset / distance, ears->right());
    }
    // Panning only lowers the far ear: gain 0.8 with pan 0.5 gives 0.4 left and 0.8 right.
    v.gainLeft = gain * std::min(1.0f, 1.0f - pan);
    v.gainRight = gain * std::min(1.0f, 1.0f + pan);
  }
}

}  // namespace nw
