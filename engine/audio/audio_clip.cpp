/*
 * Builds clips from samples in memory or from a WAV file; both routes pass the checks in create().
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/wav_reader.h"

namespace nw {

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
  // The channel test stands before the modulo, so a count of 0 never divides. Five stereo samples
  // leave one over and give null.
  if (frequency <= 0 || (channels != 1 && channels != 2) ||
      interleaved.size() % static_cast<size_t>(channels) != 0)
    return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency_ = frequency;
  clip->channels_ = channels;
  clip->data_ = std::move(interleaved);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path, std::string name, std::string& error) {
  WavData wav;
  if (!readWav(path, wav, error)) return nullptr;
  return create(std::move(name), std::move(wav.samples), wav.channels, wav.sampleRate);
}

}  // namespace nw
