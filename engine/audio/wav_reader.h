#pragma once
// Reading WAV files: RIFF/WAVE with 16-bit integer PCM or 32-bit float samples, mono or stereo (the plain
// format tags and their WAVE_FORMAT_EXTENSIBLE forms). Chunks other than "fmt " and "data" are skipped.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nw {

struct WavData {
  int sampleRate = 0;
  /// 1 or 2.
  int channels = 0;
  /// Interleaved, -1..1; frames = samples.size() / channels.
  std::vector<float> samples;
};

/// Decodes WAV bytes; false with `error` ("<label>: ...") when they are not a WAV file this reader takes.
bool parseWav(std::span<const uint8_t> bytes, const std::string& label, WavData& out, std::string& error);
/// Reads and decodes a WAV file.
bool readWav(const std::string& path, WavData& out, std::string& error);

}  // namespace nw
