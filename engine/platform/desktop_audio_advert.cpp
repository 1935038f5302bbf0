/*
 * Pretends to fetch and play an audio advert by moving a small state machine. prepare() goes from
 * Initial to Preparing and may start a routine on the host; that routine later sets
 * ReadyForPlayback and calls the subscriber, and show() then moves on to Playing. The client and
 * the routine meet in one shared block holding the state and the callback.
 */
#include "engine/platform/desktop_audio_advert.h"

#include <filesystem>

#include "engine/platform/application.h"
#include "engine/platform/stand_in_settings.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace nw {

const char* audioAdvertStateName(AudioAdvertState state) {
  switch (state) {
    case AudioAdvertState::Initial:
      return "initial";
    case AudioAdvertState::Preparing:
      return "preparing";
    case AudioAdvertState::ReadyForPlayback:
      return "ready for playback";
    case AudioAdvertState::Playing:
      return "playing";
    case AudioAdvertState::Completed:
      return "completed";
    case AudioAdvertState::Failed:
      return "failed";
  }
  return "unknown";
}

struct DesktopAudioAdvertShared {
  AudioAdvertState state = AudioAdvertState::Initial;
  std::function<void(AudioAdvertState)> callback;
};

namespace {
// Takes a weak pointer by value, so the waiting routine does not keep the block alive; once the
// client is destroyed, the lock fails and nothing is reported.
Routine reportReadyLater(std::weak_ptr<DesktopAudioAdvertShared> weak, float delay) {
  co_await WaitForSecondsRealtime{delay};
  auto shared = weak.lock();
  if (!shared || shared->state != AudioAdvertState::Preparing) co_return;
  shared->state = AudioAdvertState::ReadyForPlayback;
  // A copy: the callback may subscribe anew, or destroy the client, while it runs.
  auto callback = shared->callback;
  if (callback) callback(AudioAdvertState::ReadyForPlayback);
}
}  // namespace

std::string DesktopAudioAdvertClient::defaultSettingsFile() {
  return (std::filesystem::path(Application::persistentDataPath()) / "audio_advert.json").string();
}

DesktopAudioAdvertSettings DesktopAudioAdvertClient::readSettings(const std::string& path) {
  DesktopAudioAdvertSettings settings;
  loadStandInSettings(path, settings, "Desktop audio adverts");
  return settings;
}

DesktopAudioAdvertClient::DesktopAudioAdvertClient(int accountId, Behaviour* host,
                                                   DesktopAudioAdvertSettings settings)
    : accountId_(accountId),
      host_(host),
      settings_(settings),
      shared_(std::make_shared<DesktopAudioAdvertShared>()) {}

DesktopAudioAdvertClient::~DesktopAudioAdvertClient() = default;

void DesktopAudioAdvertClient::onStateChanged(std::function<void(AudioAdvertState)> callback) {
  shared_->callback = std::move(callback);
}

AudioAdvertState DesktopAudioAdvertClient::state() const { return shared_->state; }

void DesktopAudioAdvertClient::prepare() {
  ++prepareCalls_;
  // Only the first call gets past here, so at most one report is ever pending.
  if (shared_->state != AudioAdvertState::Initial) return;
  shared_->state = AudioAdvertState::Preparing;
  Behaviour* host = host_.get();
  // The state is already Preparing at this point, and it stays so when the settings are not ready
  // or the host is gone.
  if (!settings_.ready || !host) return;
  const float delay = settings_.readyDelay > 0 ? settings_.readyDelay : 0.0f;
  host->startRoutine(reportReadyLater(shared_, delay));
}

void DesktopAudioAdvertClient::show() {
  ++showCalls_;
  // Changes the state without calling the subscriber, so state() is the way to see Playing. A
  // show() before the ready report is counted but has no later effect.
  if (shared_->state == AudioAdvertState::ReadyForPlayback) shared_->state = AudioAdvertState::Playing;
}

}  // namespace nw
