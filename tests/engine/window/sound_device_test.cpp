/*
 * Opens the sound device under a driver picked through SDL_AUDIODRIVER and checks what comes back:
 * a NullAudioBackend with one log line when the driver cannot open, or a backend that pulls the
 * mixer from its own thread. The variable has to be set before openSoundDevice() is called.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/window/sdl_audio.h"

namespace nw {
namespace {

class SoundDevice : public ::testing::Test {
 protected:
  // The driver choice lives in the process environment, so left set it would carry over into later
  // tests.
  void TearDown() override {
    AudioSystem::instance().setBackend(nullptr);
    unsetenv("SDL_AUDIODRIVER");
  }
};

TEST_F(SoundDevice, NoDeviceFallsBackToSilenceWithOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  std::unique_ptr<AudioBackend> backend = openSoundDevice();
  ASSERT_NE(backend, nullptr);
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text.rfind("audio: no sound device (", 0), 0u) << log.lines[0].text;

  // The game goes on with it: voices move on by real time.
  AudioMixer mixer;
  backend->start(mixer);
  mixer.voices.push_back(AudioVoice{});
  mixer.voices.back().clip = AudioClip::create("c", std::vector<float>(480, 0.5f), 1, 48000);
  // At 48000 samples a second, 0.005 s moves the cursor by 240, half of the 480-sample clip.
  backend->update(mixer, 0.005);
  EXPECT_NEAR(mixer.voices.back().cursor, 240, 1);
}

// The sound library prints lines of its own when it finds no card; only our one line is the game's.
TEST_F(SoundDevice, WithoutACardTheSoundLibrarysOwnLinesStayOffTheTerminal) {
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound cards";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  const std::string captured = std::string(NW_BINARY_DIR) + "/sound_device_stderr.txt";
  std::fflush(stderr);
  // Descriptor 2 itself is pointed at a file, which also catches output that bypasses the log;
  // this duplicate is what brings the old stderr back.
  const int saved = ::dup(STDERR_FILENO);
  const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
  std::unique_ptr<AudioBackend> backend;
  {
    LogCapture log;
    backend = openSoundDevice();
    EXPECT_EQ(log.lines.size(), 1u);
  }
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::ifstream in(captured);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
  EXPECT_EQ(printed, "") << "printed on its own";
}

TEST_F(SoundDevice, ADevicePullsTheMixerFromItsOwnThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // SDL's device without hardware: pulls on real time
  LogCapture log;
  std::unique_ptr<AudioBackend> device = openSoundDevice();
  ASSERT_EQ(dynamic_cast<NullAudioBackend*>(device.get()), nullptr) << "the dummy device opens";
  EXPECT_TRUE(log.lines.empty());

  AudioMixer mixer;
  mixer.setOutput(device->sampleRate(), device->channels());
  mixer.voices.push_back(AudioVoice{});
  mixer.voices.back().clip = AudioClip::create("c", std::vector<float>(480000, 0.25f), 1, 48000);
  device->start(mixer);
  double cursor = 0;
  for (int i = 0; i < 500 && cursor == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The device thread moves the cursor while mixing, so it is read under the device's lock.
    device->lock();
    cursor = mixer.voices.back().cursor;
    device->unlock();
  }
  // The mixer is declared after the device and so is destroyed first; stopping here ends the
  // pulling while the mixer still exists.
  device->stop();
  EXPECT_GT(cursor, 0) << "the device thread mixed some of the clip";
}

}  // namespace
}  // namespace nw
