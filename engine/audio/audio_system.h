#pragma once
// The engine's audio service: owns the voices, the mixer and the back end (the null back end until the
// window layer installs a device). Each frame, on the game thread, it brings every voice's gains up to
// date from its source, the listener and the listener volume, drops voices whose source is gone, and lets
// the back end move the voices on by the frame's real time.

#include <memory>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"

namespace nw {

class AudioSystem : public EngineSystem {
 public:
  static AudioSystem& instance();

  /// Installs a back end (null: the null back end); the previous one is stopped first.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  /// Starts a voice for `source`; the main voice (play) replaces the source's previous main voice.
  void startVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool main);
  void stopVoices(const AudioSource& source);
  bool isPlaying(const AudioSource& source) const;
  /// Seconds into the main voice of `source`; 0 without one.
  float mainVoiceTime(const AudioSource& source) const;
  /// Voices playing, of every source.
  size_t voiceCount() const;
  /// Ends every voice (tests, shutdown).
  void clear();

  /// The player's own volume controls, each 0..1 (clamped), 1 at start: the master volume scales every
  /// sound beside the listener volume (which the game itself uses to mute), a bus volume the sources of
  /// that bus.
  void setMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  void setBusVolume(AudioBus bus, float volume);
  float busVolume(AudioBus bus) const;

  /// One sound that is playing, as the game thread last brought it up to date.
  struct PlayingSound {
    Ref<AudioSource> source;
    std::shared_ptr<const AudioClip> clip;
  };
  /// Every voice still playing, in the order they started, into `out` (cleared first; its capacity is kept,
  /// so a caller asking every frame allocates nothing once it holds enough).
  void playingSounds(std::vector<PlayingSound>& out) const;

  void beginFrame() override;
  void lateStep() override { sync(); }
  void componentDestroyed(Component& c) override;

 private:
  AudioSystem();
  void sync();
  struct Lock {
    explicit Lock(AudioBackend& b) : backend(b) { backend.lock(); }
    ~Lock() { backend.unlock(); }
    AudioBackend& backend;
  };
  std::unique_ptr<AudioBackend> backend_;
  AudioMixer mixer_;
  uint64_t nextId_ = 0;
  /// The listener found last; searched for again only once it is gone or switched off, so a frame with
  /// spatial voices does not walk the scene.
  Ref<AudioListener> listener_;
  float masterVolume_ = 1;
  float busVolumes_[2] = {1, 1};
};

}  // namespace nw
