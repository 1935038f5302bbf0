#pragma once
// An audio back end for tests that shows what each source plays.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"

namespace nw::test {

/// Keeps the mixer it is given and notes every voice started, in order.
class RecordingBackend : public NullAudioBackend {
 public:
  struct Started {
    const AudioSource* source;
    const AudioClip* clip;
  };
  void start(AudioMixer& mixer) override { mixer_ = &mixer; }
  void unlock() override {
    for (const AudioVoice& v : mixer_->voices)
      if (v.id > lastId_) {
        started.push_back({v.source.get(), v.clip.get()});
        lastId_ = v.id;
      }
  }
  /// Clips playing on `source` now.
  std::vector<const AudioClip*> playing(const AudioSource* source) const {
    std::vector<const AudioClip*> out;
    for (const AudioVoice& v : mixer_->voices)
      if (v.source.get() == source && !v.finished) out.push_back(v.clip.get());
    return out;
  }
  std::vector<Started> started;

 private:
  AudioMixer* mixer_ = nullptr;
  uint64_t lastId_ = 0;
};

}  // namespace nw::test
