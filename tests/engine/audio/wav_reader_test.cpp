/*
 * Builds WAV files in memory, byte by byte, and checks what parseWav() makes of them: rate,
 * channel count and samples for good files, the complete error text for bad ones. WavFormat
 * describes a file and wav() assembles it; the defaults give a valid 16-bit mono file, so a test
 * case names just the settings it departs in. The last test writes such a file to disk and loads
 * it through AudioClip.
 */
#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"

namespace nw {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF files are little-endian, whatever the byte order of the machine: 0x1234
// becomes 34 12.
void put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, static_cast<uint16_t>(v));
  put16(b, static_cast<uint16_t>(v >> 16));
}
// Copies exactly four characters, so the tag needs that many; "fmt " includes its trailing space.
void putTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
// The size field holds the body's length without the padding byte that keeps the next chunk on an
// even offset. The five-byte body "INFOx" is stored as size 5 followed by six bytes.
void putChunk(Bytes& b, const char* tag, const Bytes& body) {
  putTag(b, tag);
  put32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

// Header settings are written as given, valid or not, which lets the failure cases ask for 3
// channels, 24 bits or a rate of 0.
struct WavFormat {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  bool extensible = false;
  bool withFormat = true;
  bool withData = true;
  Bytes before;  // chunks ahead of "fmt "
};

Bytes wav(const WavFormat& s, const Bytes& data) {
  Bytes fmt;
  put16(fmt, s.extensible ? 0xFFFE : s.format);
  put16(fmt, s.channels);
  put32(fmt, s.rate);
  // Bytes per second, 22050 * 1 * 16 / 8 = 44100 by default. Multiplying before dividing matters
  // for sample sizes that are not whole bytes.
  put32(fmt, s.rate * s.channels * s.bits / 8);
  put16(fmt, static_cast<uint16_t>(s.channels * s.bits / 8));
  put16(fmt, s.bits);
  if (s.extensible) {
    // Length of the extension that follows: 2 bytes of valid bits, 4 of speaker mask and 16 of
    // sub-format GUID make 22.
    put16(fmt, 22);
    put16(fmt, s.bits);
    // Speaker mask: 3 is front left plus front right, 4 is front centre.
    put32(fmt, s.channels == 2 ? 3 : 4);
    put16(fmt, s.format);  // sub-format GUID: the format tag, then the fixed tail
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), tail, tail + 14);
  }
  Bytes body;
  putTag(body, "WAVE");
  body.insert(body.end(), s.before.begin(), s.before.end());
  if (s.withFormat) putChunk(body, "fmt ", fmt);
  if (s.withData) putChunk(body, "data", data);
  Bytes file;
  putTag(file, "RIFF");
  // The size covers the "WAVE" tag and the chunks, but not the eight bytes of "RIFF" and the size
  // itself.
  put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

Bytes pcm16(std::initializer_list<int16_t> samples) {
  Bytes b;
  for (int16_t s : samples) put16(b, static_cast<uint16_t>(s));
  return b;
}
Bytes float32(std::initializer_list<float> samples) {
  Bytes b;
  for (float f : samples) {
    uint32_t raw;
    // Copies the bit pattern; a plain conversion to an integer would turn 0.25 into 0.
    std::memcpy(&raw, &f, sizeof raw);
    put32(b, raw);
  }
  return b;
}

TEST(WavReader, ReadsPcm16AndFloatMonoAndStereo) {
  Bytes list;
  putChunk(list, "LIST", Bytes{'I', 'N', 'F', 'O', 'x'});  // odd size: padded
  struct Case {
    const char* name;
    Bytes file;
    int rate, channels;
    std::vector<float> samples;
  };
  // 16-bit samples are divided by 32768, so 16384 reads as 0.5 and -32768 as -1, while 32767 stays
  // just below 1. Float samples are limited to that range too: 1.5 comes out as 1. In the last
  // case three stereo samples make one frame and a half, and the 300 is left out.
  const Case cases[] = {
      {"pcm16 mono", wav({}, pcm16({0, 16384, -32768, 32767})), 22050, 1, {0, 0.5f, -1, 32767 / 32768.0f}},
      {"float stereo",
       wav({.format = 3, .channels = 2, .rate = 44100, .bits = 32}, float32({0.25f, -0.25f, 1.5f, -0.5f})),
       44100,
       2,
       {0.25f, -0.25f, 1, -0.5f}},
      {"extensible pcm16 stereo, after a padded chunk",
       wav({.channels = 2, .rate = 48000, .extensible = true, .before = list}, pcm16({-16384, 8192})),
       48000,
       2,
       {-0.5f, 0.25f}},
      {"a stray half frame is dropped",
       wav({.channels = 2}, pcm16({100, 200, 300})),
       22050,
       2,
       {100 / 32768.0f, 200 / 32768.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavData out;
    std::string error;
    ASSERT_TRUE(parseWav(c.file, "t.wav", out, error)) << error;
    EXPECT_EQ(out.sampleRate, c.rate);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.samples, c.samples);
  }
}

TEST(WavReader, MalformedFilesFailWithAReason) {
  Bytes truncated = wav({}, pcm16({1, 2, 3, 4}));
  // The data chunk still claims 8 bytes, but 5 remain.
  truncated.resize(truncated.size() - 3);
  Bytes zeroBlock = wav({}, pcm16({1}));
  // Offset 32: 12 bytes of RIFF header, 8 of chunk header, then 12 into the format body. The high
  // byte is 0 already, so clearing the low one turns a block size of 2 into 0.
  zeroBlock[12 + 8 + 12] = 0;  // block align of the format chunk
  struct Case {
    const char* name;
    Bytes file;
    const char* error;
  };
  const Case cases[] = {
      {"empty", {}, "t.wav: not a RIFF/WAVE file"},
      {"other container", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
       "t.wav: not a RIFF/WAVE file"},
      {"no format", wav({.withFormat = false}, pcm16({1})), "t.wav: data before the format chunk"},
      {"no data", wav({.withData = false}, {}), "t.wav: no data chunk"},
      {"8-bit", wav({.bits = 8}, Bytes{1, 2}),
       "t.wav: unsupported sample format (tag 1, 8 bits): only 16-bit PCM and 32-bit float are read"},
      {"24-bit", wav({.bits = 24}, Bytes{1, 2, 3}),
       "t.wav: unsupported sample format (tag 1, 24 bits): only 16-bit PCM and 32-bit float are read"},
      {"compressed", wav({.format = 2, .bits = 4}, Bytes{1}),
       "t.wav: unsupported sample format (tag 2, 4 bits): only 16-bit PCM and 32-bit float are read"},
      {"three channels", wav({.channels = 3}, pcm16({1, 2, 3})),
       "t.wav: 3 channels: only mono and stereo are read"},
      {"no sample rate", wav({.rate = 0}, pcm16({1})), "t.wav: sample rate 0"},
      {"data cut short", truncated, "t.wav: chunk \"data\" runs past the end"},
      {"block size", zeroBlock, "t.wav: block size does not match the format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavData out;
    std::string error;
    EXPECT_FALSE(parseWav(c.file, "t.wav", out, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(WavReader, ClipFromFile) {
  const auto dir = std::filesystem::path(NW_BINARY_DIR) / "wav_reader_test";
  std::filesystem::create_directories(dir);
  const Bytes file = wav({.rate = 8000}, pcm16({0, 1, 2, 3, 4, 5, 6, 7}));
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // load() opens the file.
  std::ofstream((dir / "tick.wav").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  std::string error;
  auto clip = AudioClip::load((dir / "tick.wav").string(), "tick", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name, "tick");
  EXPECT_EQ(clip->samples(), 8u);
  // 8 samples at 8000 Hz last 0.001 s.
  EXPECT_FLOAT_EQ(clip->length(), 0.001f);
  EXPECT_EQ(AudioClip::load((dir / "missing.wav").string(), "missing", error), nullptr);
  EXPECT_EQ(error, (dir / "missing.wav").string() + ": cannot be read");
}

}  // namespace
}  // namespace nw
