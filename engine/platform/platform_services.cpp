/*
 * Holds the process-wide activity and audio-advert factory, and falls back to the desktop
 * implementations when nothing is installed. Both live in function-local statics that the setters
 * replace and reset() empties. The CurrentActivity functions pass their work to one wrapper, which
 * fetches the activity, runs the call and turns exceptions into a fallback value plus an optional
 * reason.
 */
#include "engine/platform/platform_services.h"

#include <exception>

#include "engine/platform/desktop_activity.h"
#include "engine/platform/desktop_audio_advert.h"

namespace nw {
namespace {

std::shared_ptr<AndroidActivity>& activitySlot() {
  static std::shared_ptr<AndroidActivity> a;
  return a;
}

PlatformServices::AudioAdvertFactory& factorySlot() {
  static PlatformServices::AudioAdvertFactory f;
  return f;
}

// Callers may pass a null error when they do not want the reason.
void noteFailure(std::string* error, std::string why) {
  if (error) *error = std::move(why);
}

/// Runs `body` on the current activity; any failure becomes `fallback` with the reason in `error`.
template <class R, class Body>
R guarded(std::string* error, R fallback, Body body) noexcept {
  try {
    // Fetching inside the try also catches exceptions from building the desktop activity. The
    // local shared_ptr keeps the activity alive until body returns, even if the call itself
    // installs another one.
    std::shared_ptr<AndroidActivity> activity = PlatformServices::activity();
    if (!activity) {
      noteFailure(error, "no activity");
      return fallback;
    }
    return body(*activity);
  } catch (const std::exception& e) {
    noteFailure(error, e.what());
  } catch (...) {
    noteFailure(error, "unknown exception");
  }
  return fallback;
}

}  // namespace

std::shared_ptr<AndroidActivity> PlatformServices::activity() {
  // An empty slot is filled here on demand, so after setActivity(nullptr) or reset() the settings
  // file is read again on the next call.
  if (!activitySlot()) activitySlot() = DesktopActivity::fromFile(DesktopActivity::defaultSettingsFile());
  return activitySlot();
}

void PlatformServices::setActivity(std::shared_ptr<AndroidActivity> activity) {
  activitySlot() = std::move(activity);
}

std::unique_ptr<AudioAdvertClient> PlatformServices::createAudioAdvertClient(int accountId, Behaviour* host) {
  // An empty std::function tests false and selects the desktop client, whose settings are read
  // anew for each client made.
  if (factorySlot()) return factorySlot()(accountId, host);
  return std::make_unique<DesktopAudioAdvertClient>(
      accountId, host,
      DesktopAudioAdvertClient::readSettings(DesktopAudioAdvertClient::defaultSettingsFile()));
}

void PlatformServices::setAudioAdvertFactory(AudioAdvertFactory factory) {
  factorySlot() = std::move(factory);
}

void PlatformServices::reset() {
  activitySlot().reset();
  factorySlot() = nullptr;
}

namespace CurrentActivity {

bool call(std::string_view method, const std::vector<std::string>& args, std::string* error) noexcept {
  return guarded(error, false, [&](AndroidActivity& a) {
    ActivityStatus status = a.callMethod(method, args);
    // A refused call is no exception, so its reason is copied here; guarded() then returns this
    // false as an ordinary result.
    if (!status.ok) noteFailure(error, status.error);
    return status.ok;
  });
}

std::optional<std::string> staticString(std::string_view field, std::string* error) noexcept {
  return guarded(error, std::optional<std::string>{}, [&](AndroidActivity& a) {
    ActivityValue<std::string> v = a.getStaticString(field);
    if (!v.value) noteFailure(error, v.error);
    return v.value;
  });
}

std::optional<bool> boolField(std::string_view field, std::string* error) noexcept {
  return guarded(error, std::optional<bool>{}, [&](AndroidActivity& a) {
    ActivityValue<bool> v = a.getBool(field);
    if (!v.value) noteFailure(error, v.error);
    return v.value;
  });
}

void setCallbackObject(std::string objectName) noexcept {
  // The bool exists only to give guarded() a result type; the outcome is dropped and no reason is
  // recorded.
  guarded(nullptr, false, [&](AndroidActivity& a) {
    a.setCallbackObject(std::move(objectName));
    return true;
  });
}

}  // namespace CurrentActivity
}  // namespace nw
