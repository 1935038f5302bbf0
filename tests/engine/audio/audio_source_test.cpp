/*
 * Checks how AudioSource components start, advance, mix and end through the AudioSystem singleton.
 * The fixture provides one source with a half-second clip; a test moves time on with step() and
 * then looks at isPlaying(), time() or the voice count. Tests that check loudness call capture()
 * first, which installs a back end that writes the mixer's output into the fixture's `mixed`,
 * where heard() reads the last stereo pair. The back end, the voices and the volumes are shared by
 * the whole process, so SetUp() and TearDown() put them back around a test.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio.h"
#include "engine/content/scene_file.h"
#include "engine/core/clock.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// A 0.5 s clip lasts 0.5 * 64 = 32 steps, which is why the tests expect it to be playing after 31
// steps and over after 32.
constexpr float kDt = 1.0f / 64;  // exact in binary: a 0.5 s clip ends on a frame boundary

/// A back end standing in for a sound device: mixes each frame's real time into `last`.
class CaptureBackend : public AudioBackend {
 public:
  // The vector is borrowed: it has to outlive the back end, which writes to it on every update.
  explicit CaptureBackend(std::vector<float>* last) : last_(last) {}
  // With kDt a step is 1024 / 64 = 16 frames. tone() clips default to the same rate, so the counts
  // in clip and output line up.
  int sampleRate() const override { return 1024; }
  int channels() const override { return 2; }
  void update(AudioMixer& mixer, double realSeconds) override {
    const auto frames = static_cast<size_t>(std::lround(realSeconds * sampleRate()));
    // Interleaved stereo, two floats a frame. assign() sets the size and zeroes the buffer, so
    // nothing of the previous frame is left in it when the mixer runs.
    last_->assign(frames * 2, 0);
    mixer.mix(last_->data(), frames);
  }

 private:
  std::vector<float>* last_;
};

// Mono clip holding one constant value, 0.5 s giving 512 samples. Because the wave is flat, an
// output sample equals the value times the gains wherever playback happens to be.
std::shared_ptr<AudioClip> tone(float seconds, float value, int rate = 1024) {
  return AudioClip::create(
      "tone", std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), value), 1, rate);
}

class AudioTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    registerAudioComponents(content.string());
    // The singleton outlives a test, so voices and a back end left from before are dropped ahead
    // of creating the new source.
    AudioSystem::instance().setBackend(nullptr);
    AudioSystem::instance().clear();
    AudioListener::setVolume(1);
    source = make("Speaker")->addComponent<AudioSource>();
    source->clip = tone(0.5f, 0.5f);
    wake();
  }
  void TearDown() override {
    // Takes out the capture back end while `mixed`, which it points to, still exists.
    AudioSystem::instance().setBackend(nullptr);
    AudioListener::setVolume(1);
    AudioSystem::instance().setMasterVolume(1);
    for (AudioBus bus : {AudioBus::Effects, AudioBus::Ambience}) AudioSystem::instance().setBusVolume(bus, 1);
    WorldTest::TearDown();
  }
  /// Left and right output of the last mixed frame (with the capture back end).
  std::pair<float, float> heard() const { return {mixed[mixed.size() - 2], mixed.back()}; }
  // Call this and then step() at least once before heard(), which indexes the last two elements of
  // `mixed` and has none to read until a frame is mixed.
  void capture() { AudioSystem::instance().setBackend(std::make_unique<CaptureBackend>(&mixed)); }

  const std::filesystem::path content = std::filesystem::path(NW_BINARY_DIR) / "audio_test_content";
  AudioSource* source = nullptr;
  std::vector<float> mixed;
};

TEST_F(AudioTest, PlaysForTheClipsLengthOnTheRealClockWhateverTheTimeScale) {
  // Scale 0 freezes game time, yet the clip has to advance just as at scale 1: 16 steps give 0.25
  // s, 31 give about 0.484 s, and the 32nd reaches 0.5 s.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Time::setTimeScale(scale);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    step(16, kDt);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    step(15, kDt);
    EXPECT_TRUE(source->isPlaying());
    step(1, kDt);
    EXPECT_FALSE(source->isPlaying()) << "0.5 s of real time played";
  }
}

TEST_F(AudioTest, LoopStopAndReplay) {
  source->loop = true;
  source->play();
  step(200, kDt);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.125f) << "200 frames = 3.125 s: 6 loops and an eighth";
  source->loop = false;
  // From 0.125 s, 24 steps of 1/64 s add 0.375 s and land exactly on the clip's end at 0.5 s.
  step(24, kDt);
  EXPECT_FALSE(source->isPlaying()) << "ends at the end of the loop it is in";

  source->play();
  step(16, kDt);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  source->play();
  step(16, kDt);
  // Restarting after 16 steps means a full 32 more are needed; had the old position been kept, the
  // sound would end 16 steps sooner.
  source->play();
  EXPECT_FLOAT_EQ(source->time(), 0) << "play while playing starts over";
  step(31, kDt);
  EXPECT_TRUE(source->isPlaying());
  step(1, kDt);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndMixWithTheirVolumes) {
  capture();
  source->volume = 0.5f;
  source->playOneShot(tone(0.5f, 0.4f));
  step(16, kDt);
  EXPECT_FLOAT_EQ(heard().first, 0.2f);
  // The source's volume and the call's volume multiply: 0.6 * 0.5 * 0.5 = 0.15, on top of 0.4 *
  // 0.5 = 0.2 from the first one-shot.
  source->playOneShot(tone(0.5f, 0.6f), 0.5f);
  step(1, kDt);
  EXPECT_FLOAT_EQ(heard().first, 0.35f) << "both one-shots at once";
  EXPECT_FLOAT_EQ(heard().second, 0.35f) << "flat: the same in both ears";
  EXPECT_EQ(AudioSystem::instance().voiceCount(), 2u);
  // The first one-shot is now 33 steps old and gone, leaving 0.15. The second has had 17, so the
  // 15 below bring it to 32.
  step(16, kDt);
  EXPECT_FLOAT_EQ(heard().first, 0.15f) << "the first ended after its 0.5 s";
  EXPECT_TRUE(source->isPlaying());
  step(15, kDt);
  EXPECT_FALSE(source->isPlaying());

  source->playOneShot(tone(0.5f, 0.4f));
  source->playOneShot(tone(0.5f, 0.4f));
  source->stop();
  EXPECT_FALSE(source->isPlaying()) << "stop ends every one-shot";
}

TEST_F(AudioTest, ListenerVolumeSilencesEverythingWithoutStoppingIt) {
  capture();
  source->loop = true;
  source->play();
  // The return from 0 to 1 shows that the muted voice was kept: play() is not called again, yet
  // the sound comes back.
  for (float volume : {1.0f, 0.5f, 0.0f, 1.0f}) {
    AudioListener::setVolume(volume);
    step(1, kDt);
    EXPECT_FLOAT_EQ(heard().first, 0.5f * volume);
    EXPECT_TRUE(source->isPlaying());
  }
}

TEST_F(AudioTest, ThePlayersMasterAndBusVolumesScaleTheirSourcesBesideTheListenerVolume) {
  capture();
  AudioSource* music = make("Music")->addComponent<AudioSource>();
  music->clip = tone(0.5f, 0.25f);
  music->bus = AudioBus::Ambience;
  wake();
  source->loop = music->loop = true;
  source->play();
  music->play();
  struct Case {
    float master, effects, ambience, listener;
    float heard;
  };
  // Expected output is master * listener * (0.5 * effects + 0.25 * ambience), as `source` plays
  // 0.5 on Effects and `music` 0.25 on Ambience. The last row gives 0.25 + 0.125 = 0.375.
  const Case cases[] = {
      {1, 1, 1, 1, 0.75f},     {1, 0, 1, 1, 0.25f},   {1, 1, 0, 1, 0.5f},
      {0.5f, 1, 1, 1, 0.375f}, {1, 0.5f, 0.5f, 0, 0}, {1, 0.5f, 0.5f, 1, 0.375f},
  };
  AudioSystem& audio = AudioSystem::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.effects << " " << c.ambience << " "
                                    << c.listener);
    audio.setMasterVolume(c.master);
    audio.setBusVolume(AudioBus::Effects, c.effects);
    audio.setBusVolume(AudioBus::Ambience, c.ambience);
    AudioListener::setVolume(c.listener);
    step(1, kDt);
    EXPECT_FLOAT_EQ(heard().first, c.heard);
  }
}

TEST_F(AudioTest, SpatialSoundsFallOffAndPanFromTheListener) {
  capture();
  make("Camera")->addComponent<AudioListener>();  // at the origin, facing +Z
  source->loop = true;
  source->minDistance = 1;
  source->maxDistance = 100;
  struct Case {
    const char* name;
    float blend;
    Vec3 at;
    float left, right;
  };
  // Beyond minDistance the 3D gain is minDistance / distance: at 2 m, 0.5 * 1/2 = 0.25, and at 5
  // m, 0.5 * 1/5 = 0.1, heard in the right ear alone. A blend of 0.5 goes halfway from flat to 3D
  // in both gain, (1 + 0.2) / 2 = 0.6, and panning, which leaves the left ear half of the right.
  const Case cases[] = {
      {"3D, 2 m ahead", 1, {0, 0, 2}, 0.25f, 0.25f},
      {"3D, 5 m to the right", 1, {5, 0, 0}, 0, 0.1f},
      {"3D, within minDistance to the left", 1, {-0.5f, 0, 0}, 0.5f, 0},
      {"3D, past maxDistance", 1, {0, 0, 150}, 0, 0},
      {"flat, 5 m to the right", 0, {5, 0, 0}, 0.5f, 0.5f},
      {"half 3D, 5 m to the right", 0.5f, {5, 0, 0}, 0.5f * 0.6f * 0.5f, 0.5f * 0.6f},
  };
  source->play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source->spatialBlend = c.blend;
    source->transform().setPosition(c.at);
    step(2, kDt);
    EXPECT_NEAR(heard().first, c.left, 1e-5);
    EXPECT_NEAR(heard().second, c.right, 1e-5);
  }
}

TEST_F(AudioTest, DisabledInactiveAndDestroyedSourcesStop) {
  source->loop = true;
  source->play();
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";
  source->setEnabled(true);
  source->play();
  source->gameObject().setActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->gameObject().setActive(true);
  source->play();
  // The looping clip cannot run out by itself, so a voice count of 0 afterwards has to come from
  // destroying the object.
  source->playOneShot(tone(1, 0.1f));
  world().destroy(&source->gameObject());
  step();
  EXPECT_EQ(AudioSystem::instance().voiceCount(), 0u);
}

TEST_F(AudioTest, SceneFilesNameClipsInTheSoundsFolder) {
  std::filesystem::create_directories(content / "sounds");
  {
    // 0.25 s of 16-bit mono at 8000 Hz.
    std::ofstream f((content / "sounds" / "hum.wav").string(), std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data
    // header, then the 4000 data bytes.
    u32(36 + 4000);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second: 8000 samples of 2 bytes. The 4000 data bytes therefore last 0.25 s, the
    // length checked below.
    u32(16000);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(4000);
    f.write(std::string(4000, '\0').data(), 4000);
  }
  Assets::clearCache();
  world().beginScene("Level");
  std::string error;
  ASSERT_TRUE(SceneFiles::loadSceneText(R"({"objects": [{"name": "Radio", "components": [
      {"type": "AudioSource", "clip": "hum", "volume": 0.3, "loop": false, "playOnAwake": true,
       "spatialBlend": 1, "minDistance": 2, "maxDistance": 20}]}]})",
                                        "level.json", world().activeScene(), error))
      << error;
  // The scene already holds the Radio from the load above, and the lookup further down still has
  // to find that one after this load fails.
  EXPECT_FALSE(SceneFiles::loadSceneText(
      R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "clip": "nothing"}]}]})",
      "level.json", world().activeScene(), error));
  EXPECT_NE(error.find("nothing.wav: cannot be read"), std::string::npos) << error;
  wake();
  auto* radio = world().find("Radio")->getComponent<AudioSource>();
  ASSERT_NE(radio->clip, nullptr);
  EXPECT_EQ(radio->clip->name, "hum");
  EXPECT_FLOAT_EQ(radio->clip->length(), 0.25f);
  EXPECT_FLOAT_EQ(radio->spatialBlend, 1);
  EXPECT_TRUE(radio->isPlaying()) << "playOnAwake";
  step(16, kDt);
  EXPECT_FALSE(radio->isPlaying());
  Assets::clearCache();
}

}  // namespace
}  // namespace nw
