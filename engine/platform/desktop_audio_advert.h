#pragma once
// The desktop stand-in of the audio-advert client. It fetches nothing: unless its settings say it is ready,
// prepare() leaves it preparing for ever and it reports nothing. Told ready, it reports ReadyForPlayback
// once, `readyDelay` seconds of real time after prepare(), through a routine of its host behaviour (so the
// report arrives on the game thread and stops with the host). show() then counts as playing; no banner is
// drawn.
//
// The settings file, by default persistentDataPath()/audio_advert.json, every key optional:
//   {"ready": true, "readyDelay": 0.5}

#include <memory>
#include <string>

#include "engine/platform/audio_advert_client.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace nw {

struct DesktopAudioAdvertShared;

struct DesktopAudioAdvertSettings {
  bool ready = false;
  /// Seconds of real time from prepare() to the ready report; below 0 counts as 0.
  float readyDelay = 1.0f;

  template <class V>
  void fields(V& v) {
    v("ready", ready);
    v("readyDelay", readyDelay);
  }
};

class DesktopAudioAdvertClient : public AudioAdvertClient {
 public:
  /// persistentDataPath()/"audio_advert.json".
  static std::string defaultSettingsFile();
  /// The settings in the file at `path`; a missing or malformed file gives the defaults and one log line.
  static DesktopAudioAdvertSettings readSettings(const std::string& path);

  /// `host` runs the delayed report; without one (or once it is gone) nothing is reported.
  DesktopAudioAdvertClient(int accountId, Behaviour* host, DesktopAudioAdvertSettings settings = {});
  ~DesktopAudioAdvertClient() override;

  void setPreview(int creative) override { preview_ = creative; }
  void onStateChanged(std::function<void(AudioAdvertState)> callback) override;
  /// The first call starts the (pretended) fetch; later ones only count.
  void prepare() override;
  void rotate() override { ++rotateCalls_; }
  /// Counts; when ready, the state becomes Playing.
  void show() override;

  int accountId() const { return accountId_; }
  /// The preview creative set, 0 when none was.
  int preview() const { return preview_; }
  AudioAdvertState state() const;
  int prepareCalls() const { return prepareCalls_; }
  int rotateCalls() const { return rotateCalls_; }
  int showCalls() const { return showCalls_; }
  const DesktopAudioAdvertSettings& settings() const { return settings_; }

 private:
  int accountId_;
  Ref<Behaviour> host_;
  DesktopAudioAdvertSettings settings_;
  int preview_ = 0;
  int prepareCalls_ = 0;
  int rotateCalls_ = 0;
  int showCalls_ = 0;
  // Shared with the pending report, which must not outlive the client.
  std::shared_ptr<DesktopAudioAdvertShared> shared_;
};

}  // namespace nw
