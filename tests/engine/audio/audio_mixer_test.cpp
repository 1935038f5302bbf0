/*
 * Checks the mixer's arithmetic on clips of a few samples, and then how a clip's name becomes a
 * sound file. The mixer tests set an output rate and channel count, add voices, mix a handful of
 * frames and compare the floats with values worked out by hand. The lookup tests write small files
 * under the build folder, register the folders and load by name; they clear the shared asset cache
 * before loading and again at the end.
 */
#include "engine/audio/audio_mixer.h"
#include "engine/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/register_audio.h"
#include "engine/scene/asset.h"

namespace nw {
namespace {

// The default rate of 100 matches the output rate used in these tests, so one sample is one output
// frame unless a test passes another rate.
std::shared_ptr<AudioClip> clip(std::vector<float> samples, int channels = 1, int rate = 100) {
  return AudioClip::create("c", std::move(samples), channels, rate);
}

AudioVoice voice(std::shared_ptr<AudioClip> c, float left, float right, bool loop = false) {
  AudioVoice v;
  v.clip = std::move(c);
  v.gainLeft = left;
  v.gainRight = right;
  v.loop = loop;
  return v;
}

// The buffer starts at 99, a value no test expects, so a frame that mix() left unwritten or merely
// added to would show up, including the silent ones after a clip's end.
std::vector<float> mixFrames(AudioMixer& m, size_t frames) {
  std::vector<float> out(frames * static_cast<size_t>(m.channels()), 99.0f);
  m.mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, SumsVoicesWithTheirGainsAndTheMasterGainThenClips) {
  struct Case {
    const char* what;
    float a, gainA, b, gainB, master;
    float left, right;
  };
  // Both voices are half as loud on the right. For two voices the left is 0.5 + 0.2 = 0.7 and the
  // right 0.25 + 0.1 = 0.35. In the loud case the left sum of 1.6 is cut to 1, while the right,
  // 0.4 + 0.4 = 0.8, stays whole: each side clips on its own.
  const Case cases[] = {
      {"one voice, panned", 0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.25f},
      {"two voices add", 0.5f, 1.0f, 0.2f, 1.0f, 1.0f, 0.7f, 0.35f},
      {"the master gain scales the sum", 0.5f, 1.0f, 0.2f, 1.0f, 0.5f, 0.35f, 0.175f},
      {"loud sums clip at 1", 0.8f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f, 0.8f},
      {"negative sums clip at -1", -0.8f, 1.0f, -0.8f, 1.0f, 1.0f, -1.0f, -0.8f},
      {"a silent voice adds nothing", 0.3f, 1.0f, 0.9f, 0.0f, 1.0f, 0.3f, 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioMixer m;
    m.setOutput(100, 2);
    m.masterGain = c.master;
    // Voice A plays twice as loud on the left as on the right.
    m.voices.push_back(voice(clip(std::vector<float>(10, c.a)), c.gainA, c.gainA * 0.5f));
    m.voices.push_back(voice(clip(std::vector<float>(10, c.b)), c.gainB, c.gainB * 0.5f));
    const std::vector<float> out = mixFrames(m, 4);
    for (size_t f = 0; f < 4; ++f) {
      EXPECT_FLOAT_EQ(out[f * 2], c.left);
      EXPECT_FLOAT_EQ(out[f * 2 + 1], c.right);
    }
  }
}

TEST(AudioMixer, StereoClipsKeepTheirSidesAndMonoOutputAveragesThem) {
  AudioMixer stereo;
  stereo.setOutput(100, 2);
  // Samples alternate left and right, so the right side is -0.4 at gain 0.5, which gives -0.2.
  stereo.voices.push_back(voice(clip({0.2f, -0.4f, 0.2f, -0.4f}, 2), 1, 0.5f));
  std::vector<float> out = mixFrames(stereo, 2);
  EXPECT_FLOAT_EQ(out[0], 0.2f);
  EXPECT_FLOAT_EQ(out[1], -0.2f);

  AudioMixer mono;
  mono.setOutput(100, 1);
  mono.voices.push_back(voice(clip({0.2f, -0.4f, 0.2f, -0.4f}, 2), 1, 0.5f));
  out = mixFrames(mono, 2);
  // The gains apply before the sides are averaged: 0.2 and -0.2 cancel out to 0.
  EXPECT_FLOAT_EQ(out[0], 0.5f * (0.2f - 0.2f));
}

TEST(AudioMixer, ResamplesToTheOutputRateAndEndsOrLoopsAtTheClipsEnd) {
  // A ramp at 200 Hz heard at 100 Hz: every other sample, and the clip lasts half as many output frames.
  AudioMixer m;
  m.setOutput(100, 1);
  // Each output frame moves two samples on, so the six samples fill three frames and the fourth is
  // already silent.
  m.voices.push_back(voice(clip({0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 1, 200), 1, 1));
  std::vector<float> out = mixFrames(m, 5);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 0.2f);
  EXPECT_FLOAT_EQ(out[2], 0.4f);
  EXPECT_FLOAT_EQ(out[3], 0.0f) << "past the end: silence";
  EXPECT_TRUE(m.voices[0].finished);

  // The same ramp at 50 Hz: halfway samples are interpolated.
  AudioMixer slow;
  slow.setOutput(100, 1);
  slow.voices.push_back(voice(clip({0.0f, 0.2f, 0.4f}, 1, 50), 1, 1, true));
  out = mixFrames(slow, 8);
  // Each frame moves half a sample. Frame 5 lies at 2.5, halfway between the last sample, 0.4, and
  // the first, 0, which gives 0.2: interpolation runs across the loop's seam.
  const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.2f, 0.0f, 0.1f};  // wraps from 0.4 to 0
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << "frame " << i;
  EXPECT_FALSE(slow.voices[0].finished) << "a looping voice goes on";
}

TEST(AudioClipLookup, GeneratedSoundsWinOverTheContentFolder) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(NW_BINARY_DIR) / "clip_lookup_test";
  fs::remove_all(root);
  auto writeWav = [](const fs::path& path, int rate) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(writeWavPcm16(path.string(), std::vector<float>(100, 0.0f), rate));
  };

  // The two files named "both" differ in their rate, so the frequency of the loaded clip tells
  // which folder it came from.
  writeWav(root / "content/sounds/both.wav", 8000);
  writeWav(root / "gen/sounds/both.wav", 16000);
  writeWav(root / "content/sounds/authored.wav", 8000);
  registerAudioComponents((root / "content").string(), (root / "gen").string());
  Assets::clearCache();
  EXPECT_EQ(Assets::load<AudioClip>("both")->frequency(), 16000);
  EXPECT_EQ(Assets::load<AudioClip>("authored")->frequency(), 8000);
  std::string error;
  EXPECT_EQ(Assets::load<AudioClip>("neither", error), nullptr);
  EXPECT_NE(error.find("content/sounds/neither.wav"), std::string::npos) << error;
  Assets::clearCache();
}

// A clip name from a scene file is a name inside the sounds folder and a file there, or one line why not.
TEST(AudioClipLookup, NamesThatAreNotASoundFileGiveOneLine) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(NW_BINARY_DIR) / "clip_lookup_bad";
  fs::remove_all(root);
  fs::create_directories(root / "content/sounds/folder.wav");
  fs::create_directories(root / "secret");
  // A valid sound file exactly where "../../secret/out" leads from the sounds folder, so that name
  // fails for leaving the folder and not for want of a file.
  ASSERT_TRUE(writeWavPcm16((root / "secret/out.wav").string(), std::vector<float>(100, 0.0f), 8000));
  { std::ofstream(root / "content/sounds/empty.wav"); }
  registerAudioComponents((root / "content").string());
  Assets::clearCache();
  const std::string sounds = (root / "content/sounds/").string();
  const struct {
    // A std::string and not a C string, because the first case is a single zero byte, which would
    // end a C string; the message shows it as \x00.
    std::string name;
    std::string error;
  } kCases[] = {
      {std::string(1, '\0'), "sound name \"\\x00\" must name a file inside the sounds folder"},
      {"../../secret/out", "sound name \"../../secret/out\" must name a file inside the sounds folder"},
      {"", "sound name \"\" must name a file inside the sounds folder"},
      {"folder", sounds + "folder.wav: is a directory, not a file"},
      {"empty", sounds + "empty.wav: not a RIFF/WAVE file"},
  };
  for (const auto& c : kCases) {
    std::string error;
    EXPECT_EQ(Assets::load<AudioClip>(c.name, error), nullptr) << c.name;
    EXPECT_EQ(error, c.error);
  }
  Assets::clearCache();
}

}  // namespace
}  // namespace nw
