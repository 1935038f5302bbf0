#pragma once
// A sound: samples at a sample rate, mono or stereo. Clips are content (WAV files under content/sounds/,
// named without the extension in scene data) or made in code.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace nw {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "AudioClip";

  /// Samples per second and channel.
  int frequency() const { return frequency_; }
  /// 1 or 2.
  int channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  size_t samples() const { return channels_ > 0 ? data_.size() / static_cast<size_t>(channels_) : 0; }
  /// Seconds.
  float length() const {
    return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0;
  }
  /// Interleaved samples, -1..1.
  const std::vector<float>& data() const { return data_; }

  /// A clip of interleaved samples; null when the rate is not positive, the channels not 1 or 2, or the
  /// samples not whole frames.
  static std::shared_ptr<AudioClip> create(std::string name, std::vector<float> interleaved, int channels,
                                           int frequency);
  /// A clip from a WAV file; null with `error` set when it cannot be read.
  static std::shared_ptr<AudioClip> load(const std::string& path, std::string name, std::string& error);

 private:
  int frequency_ = 0;
  int channels_ = 0;
  std::vector<float> data_;
};

}  // namespace nw
