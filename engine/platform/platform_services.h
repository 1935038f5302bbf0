#pragma once
// Where the game gets the device's services: the hosting Android activity and the audio-advert client. The
// desktop stand-ins are in place unless something else was installed (an Android build, a test).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/android_activity.h"
#include "engine/platform/audio_advert_client.h"

namespace nw {

class Behaviour;

class PlatformServices {
 public:
  PlatformServices() = delete;

  /// The current activity: the one installed, else a DesktopActivity made on first use from
  /// DesktopActivity::defaultSettingsFile(). Obtain it afresh for each use.
  static std::shared_ptr<AndroidActivity> activity();
  /// Installs `activity`; null puts the desktop stand-in back (made afresh, reading its file, on next use).
  static void setActivity(std::shared_ptr<AndroidActivity> activity);

  using AudioAdvertFactory =
      std::function<std::unique_ptr<AudioAdvertClient>(int accountId, Behaviour* host)>;
  /// A new client for the account `accountId`, hosted by `host` (which runs its background work). By default
  /// a DesktopAudioAdvertClient with the settings of DesktopAudioAdvertClient::defaultSettingsFile().
  static std::unique_ptr<AudioAdvertClient> createAudioAdvertClient(int accountId, Behaviour* host);
  /// Installs how clients are made; an empty factory puts the desktop stand-in back.
  static void setAudioAdvertFactory(AudioAdvertFactory factory);

  /// Both services back to the desktop stand-ins (tests).
  static void reset();
};

/// Calls into the current activity that swallow every failure: no activity, a refused call, or an exception
/// thrown by an implementation. None of them throws. `error`, when given, receives the reason of a failure.
namespace CurrentActivity {
/// True when the method was called.
bool call(std::string_view method, const std::vector<std::string>& args = {},
          std::string* error = nullptr) noexcept;
std::optional<std::string> staticString(std::string_view field, std::string* error = nullptr) noexcept;
std::optional<bool> boolField(std::string_view field, std::string* error = nullptr) noexcept;
/// Names the object the activity calls back (see AndroidActivity::setCallbackObject).
void setCallbackObject(std::string objectName) noexcept;
}  // namespace CurrentActivity

}  // namespace nw
