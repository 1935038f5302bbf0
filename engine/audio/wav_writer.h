#pragma once
// Writes mono 16-bit PCM WAV files (the game's generated sounds, test clips). Header-only, so build-time
// tools use it without the engine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace nw {

/// `samples` in -1..1 (clamped) at `rate` samples per second. False when the file cannot be written.
inline bool writeWavPcm16(const std::string& path, const std::vector<float>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
  };
  auto u16 = [&](uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    out.write(reinterpret_cast<const char*>(b), 2);
  };
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);                               // format chunk size
  u16(1);                                // PCM
  u16(1);                                // mono
  u32(static_cast<uint32_t>(rate));      // samples per second
  u32(static_cast<uint32_t>(rate) * 2);  // bytes per second
  u16(2);                                // bytes per frame
  u16(16);                               // bits per sample
  out.write("data", 4);
  u32(bytes);
  for (float v : samples) {
    const auto q = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<uint16_t>(q));
  }
  return static_cast<bool>(out);
}

}  // namespace nw
