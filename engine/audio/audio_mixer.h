#pragma once
// The audio back-end interface. The engine keeps one voice per sound playing; a back end pulls the mixed
// output from the mixer, either from a sound device's own thread (mix) or, with no device, by moving the
// voices on by the frame's real time (advance). The game thread changes voices and their gains only between
// the back end's lock() and unlock(), so a device thread never sees a half-made change; the mixer itself
// never touches scene objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/object.h"

namespace nw {

class AudioSource;

/// One sound playing.
struct AudioVoice {
  uint64_t id = 0;
  std::shared_ptr<const AudioClip> clip;
  /// Clip frames played so far (fractional between two frames).
  double cursor = 0;
  bool loop = false;
  /// Gains of the left and right output channel, set by the game thread each frame.
  float gainLeft = 1, gainRight = 1;
  /// Set by the mixer when a voice that does not loop has played its last frame.
  bool finished = false;

  // Game-thread bookkeeping; the mixer does not read these.
  Ref<AudioSource> source;
  float volumeScale = 1;
  /// The voice of AudioSource::play (as opposed to a one-shot).
  bool main = false;
};

class AudioMixer {
 public:
  void setOutput(int sampleRate, int channels);
  /// Output frames per second.
  int sampleRate() const { return sampleRate_; }
  /// 1 or 2 output channels.
  int channels() const { return channels_; }

  /// Writes `frames` frames of output (interleaved, channels() samples each, -1..1) into `out` and moves
  /// every voice on by as much. Voices are resampled to the output rate by linear interpolation.
  void mix(float* out, size_t frames);
  /// Moves every voice on by `frames` output frames without producing sound.
  void advance(size_t frames);

  /// Multiplies the whole output (the listener volume), 0..1.
  float masterGain = 1;
  std::vector<AudioVoice> voices;

 private:
  double step(const AudioVoice& v) const;
  int sampleRate_ = 48000;
  int channels_ = 2;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Output format the mixer is to produce.
  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
  /// The back end is installed and may pull from `mixer` from now on (a device opens and starts here).
  virtual void start(AudioMixer& /*mixer*/) {}
  /// The back end is being removed: no more pulls after this returns.
  virtual void stop() {}
  /// Once per frame on the game thread with the frame's real (unscaled) seconds. A device back end pulls on
  /// its own and may ignore this; without a device, the voices move on here.
  virtual void update(AudioMixer& mixer, double realSeconds) = 0;
  /// Keeps the device's thread out of the mixer between the two calls.
  virtual void lock() {}
  virtual void unlock() {}
};

/// No device (headless runs, tests): voices move on by exactly the real time of each frame, so a sound
/// plays for its clip's length on the real clock.
class NullAudioBackend : public AudioBackend {
 public:
  int sampleRate() const override { return 48000; }
  int channels() const override { return 2; }
  void update(AudioMixer& mixer, double realSeconds) override;

 private:
  double pending_ = 0;  // output frames owed but not yet whole
};

}  // namespace nw
