/*
 * Decodes WAV data into interleaved float samples. readWav() loads the file under a size limit and
 * hands the bytes to parseWav(), which walks the chunks, remembers the format and decodes the
 * first data chunk, ignoring whatever follows it. Chunks of other kinds are skipped. parseWav()
 * writes `out` only after its checks have passed, so a refused file leaves it as it was.
 */
#include "engine/audio/wav_reader.h"

#include <cstring>

#include "engine/core/file_read.h"

namespace nw {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The longest shipped sound is a few megabytes; a sound file beyond this is refused rather than decoded.
constexpr size_t kMaxWavBytes = size_t{256} << 20;

// Built byte by byte, so the little-endian values read the same on any host and at any alignment.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool parseWav(std::span<const uint8_t> bytes, const std::string& label, WavData& out, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = label + ": " + what;
    return false;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");

  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t size = u32(chunk + 4);
    const size_t body = pos + 8;
    // The loop condition guarantees `body` is within the data, so the subtraction cannot wrap,
    // whereas adding a huge `size` could overflow where size_t has 32 bits.
    if (size > bytes.size() - body)
      return fail("chunk \"" + std::string(chunk, chunk + 4) + "\" runs past the end");
    const uint8_t* p = bytes.data() + body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail("format chunk too short");
      format = u16(p);
      channels = u16(p + 2);
      rate = u32(p + 4);
      blockAlign = u16(p + 12);
      bits = u16(p + 14);
      if (format == kFormatExtensible) {
        if (size < 40) return fail("extensible format chunk too short");
        format = u16(p + 24);  // the first two bytes of the sub-format GUID hold the plain format tag
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return fail("data before the format chunk");
      const bool pcm16 = format == kFormatPcm && bits == 16;
      const bool float32 = format == kFormatFloat && bits == 32;
      if (!pcm16 && !float32)
        return fail("unsupported sample format (tag " + std::to_string(format) + ", " + std::to_string(bits) +
                    " bits): only 16-bit PCM and 32-bit float are read");
      if (channels != 1 && channels != 2)
        return fail(std::to_string(channels) + " channels: only mono and stereo are read");
      if (rate == 0) return fail("sample rate 0");
      const size_t bytesPerSample = bits / 8;
      // 16-bit stereo, for example, must declare blocks of 4 bytes.
      if (blockAlign != bytesPerSample * channels) return fail("block size does not match the format");
      // Ten bytes of 16-bit stereo hold 5 samples, which round down to 2 frames, so 4 samples are
      // kept.
      const size_t count = size / bytesPerSample / channels * channels;  // whole frames only
      out.sampleRate = static_cast<int>(rate);
      out.channels = channels;
      out.samples.resize(count);
      for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = p + i * bytesPerSample;
        if (pcm16) {
          // Maps -32768 to exactly -1, while 32767 lands just below 1.
          out.samples[i] = static_cast<float>(static_cast<int16_t>(u16(s))) / 32768.0f;
        } else {
          uint32_t raw = u32(s);
          float f;
          // Copies the bits, since reading the integer through a float pointer would break the
          // aliasing rules.
          std::memcpy(&f, &raw, sizeof f);
          out.samples[i] = f == f ? (f < -1 ? -1 : (f > 1 ? 1 : f)) : 0.0f;  // NaN reads as silence
        }
      }
      return true;
    }
    // A 5-byte body moves `pos` on by 6. If the final pad byte is absent, `pos` passes the end and
    // the loop simply stops.
    pos = body + size + (size & 1);  // chunks are padded to an even length
  }
  return fail(haveFormat ? "no data chunk" : "no format chunk");
}

bool readWav(const std::string& path, WavData& out, std::string& error) {
  std::string bytes;
  if (!readRegularFile(path, kMaxWavBytes, bytes, error)) return false;
  // The span only views `bytes`, which outlives the call; the path becomes the label in error
  // messages.
  return parseWav({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, path, out, error);
}

}  // namespace nw
