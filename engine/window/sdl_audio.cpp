#include "engine/window/sdl_audio.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/window/quiet_standard_error.h"

namespace nw {
namespace {

class SdlAudioBackend final : public AudioBackend {
 public:
  ~SdlAudioBackend() override { stop(); }

  /// Opens the default device, paused until start(); false with the reason when there is none.
  bool open(std::string& why) {
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::pull;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) why = SDL_GetError();
    return device_ != 0;
  }

  int sampleRate() const override { return spec_.freq; }
  int channels() const override { return spec_.channels; }

  void start(AudioMixer& mixer) override {
    lock();
    mixer_ = &mixer;
    unlock();
    SDL_PauseAudioDevice(device_, 0);
  }
  void stop() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void update(AudioMixer&, double) override {}
  void lock() override {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  void unlock() override {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }

 private:
  // Runs on the device's thread with the device locked.
  static void pull(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const auto frames =
        static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(backend->spec_.channels));
    auto* out = reinterpret_cast<float*>(stream);
    if (backend->mixer_) {
      backend->mixer_->mix(out, frames);
    } else {
      SDL_memset(stream, 0, static_cast<size_t>(bytes));
    }
  }
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  AudioMixer* mixer_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioBackend> openSoundDevice() {
  auto silent = [](const std::string& why) -> std::unique_ptr<AudioBackend> {
    Log::info("audio: no sound device (" + why + "); playing silently");
    return std::make_unique<NullAudioBackend>();
  };
  std::string why;
  auto backend = std::make_unique<SdlAudioBackend>();
  {
    // The sound library under SDL writes nine lines of its own when it finds no device; SDL hands us the
    // reason, which is our one line.
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
      backend.reset();
    } else if (!backend->open(why)) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      backend.reset();
    }
  }
  if (!backend) return silent(why);
  return backend;
}

}  // namespace nw
