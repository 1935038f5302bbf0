/*
 * Answers the game's activity calls on the desktop, records them, and keeps a list of pretended
 * adverts. callMethod records the call, then posts the reward callback or opens and closes adverts
 * by method name. Adverts leave the list through closeWhere, whether by time, button, destruction
 * or replacement. Expiry has no timer: it happens when openAdverts is called with the current real
 * time.
 */
#include "engine/platform/desktop_activity.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/clock.h"
#include "engine/core/messages.h"
#include "engine/platform/application.h"
#include "engine/platform/stand_in_settings.h"

namespace nw {

std::string DesktopActivity::defaultSettingsFile() {
  return (std::filesystem::path(Application::persistentDataPath()) / "activity.json").string();
}

std::unique_ptr<DesktopActivity> DesktopActivity::fromFile(const std::string& path) {
  DesktopActivitySettings settings;
  loadStandInSettings(path, settings, "Desktop activity");
  auto activity = std::make_unique<DesktopActivity>(std::move(settings));
  // Only an activity made here gets a record file by default; one constructed directly has an
  // empty path, and appendLine then does nothing.
  activity->setRecordFile((std::filesystem::path(path).parent_path() / kRecordFileName).string());
  return activity;
}

const char* StandInAdvert::kindName() const {
  switch (kind) {
    case Kind::Splash:
      return "splash";
    case Kind::Interstitial:
      return "interstitial";
    case Kind::Rewarded:
      return "rewarded";
    case Kind::Native:
      return "native";
    case Kind::Banner:
      return "banner";
  }
  return "advert";
}

std::string StandInAdvert::caption() const {
  switch (kind) {
    case Kind::Splash:
      return "开屏广告  SPLASH ADVERT";
    case Kind::Interstitial:
      return "插屏广告  INTERSTITIAL ADVERT";
    case Kind::Rewarded:
      return "激励视频  REWARDED VIDEO  " + award;
    case Kind::Native:
      return "原生广告  NATIVE ADVERT";
    case Kind::Banner:
      return "横幅广告  BANNER ADVERT";
  }
  return {};
}

void DesktopActivity::appendLine(const std::string& line) const {
  if (recordFile_.empty()) return;
  // Opened and closed for each line, so what was logged is in the file even if the game stops
  // abruptly later.
  std::ofstream out(recordFile_, std::ios::app);
  out << line << '\n';
}

void DesktopActivity::openAdvert(StandInAdvert::Kind kind, std::string award, double now, double seconds,
                                 uint64_t message) {
  StandInAdvert advert;
  advert.id = ++lastAdvertId_;
  advert.kind = kind;
  advert.award = std::move(award);
  advert.opensAt = now;
  advert.closesAt = now + seconds;
  // A `message` of 0 means that no callback is tied to the advert; only rewarded adverts pass
  // another value.
  if (message) rewardMessages_.push_back({advert.id, message});
  appendLine(std::string("advert open ") + advert.kindName());
  open_.push_back(std::move(advert));
}

// Closes each open advert that `which` accepts and logs `how` as the reason. The order of the
// remaining adverts is kept, so the list stays oldest first.
void DesktopActivity::closeWhere(const char* how, const std::function<bool(const StandInAdvert&)>& which) {
  for (auto it = open_.begin(); it != open_.end();) {
    if (!which(*it)) {
      ++it;
      continue;
    }
    appendLine(std::string("advert closed ") + it->kindName() + " (" + how + ")");
    const int id = it->id;
    // Forgets the pairing without cancelling the queued message, so a video that closes by time
    // still delivers its outcome.
    std::erase_if(rewardMessages_, [id](const auto& m) { return m.first == id; });
    it = open_.erase(it);
  }
}

const std::vector<StandInAdvert>& DesktopActivity::openAdverts(double now) {
  // The end time itself counts as over: a splash opened at 10 closes at 13, and a query with `now`
  // equal to 13 no longer lists it.
  closeWhere("time", [now](const StandInAdvert& a) { return a.closesAt <= now; });
  // This is the live list, not a copy. Calls to callMethod or closeAdvert may change it, so a
  // caller looping over it should note the id and close afterwards.
  return open_;
}

bool DesktopActivity::closeAdvert(int id) {
  auto it = std::find_if(open_.begin(), open_.end(), [id](const StandInAdvert& a) { return a.id == id; });
  if (it == open_.end()) return false;
  // This has to come before closeWhere, which erases the pairing needed to find the queued
  // message. The failure is posted only if the cancel succeeds.
  if (it->kind == StandInAdvert::Kind::Rewarded) {
    // Closed before its end, the video was not watched: the outcome gives way to a failure, now.
    for (const auto& [advert, message] : rewardMessages_)
      if (advert == id && Messages::cancel(message)) Messages::post(callbackObject_, kRewardCallback, "fail");
  }
  closeWhere("button", [id](const StandInAdvert& a) { return a.id == id; });
  return true;
}

DesktopActivity::DesktopActivity(DesktopActivitySettings settings) : settings_(std::move(settings)) {}

ActivityStatus DesktopActivity::callMethod(std::string_view method, const std::vector<std::string>& args) {
  records_.push_back({ActivityRecord::Kind::Method, std::string(method), args});
  std::string line(method);
  for (const std::string& a : args) line += "\t" + a;
  appendLine(line);
  // Read once, so that the callback and the advert it belongs to are timed from the same instant.
  const double now = Time::realtimeSinceStartup();
  using Kind = StandInAdvert::Kind;
  if (method == kRewardMethod) {
    // A negative delay, or a NaN, fails the comparison and counts as none.
    const double delay = settings_.rewardDelay > 0 ? settings_.rewardDelay : 0.0;
    // Posted whether or not EnableAD is on; that setting decides only whether an advert is shown.
    // With `now` 10 and a delay of 2.5, the message and the advert's end both get 12.5.
    const uint64_t message =
        Messages::post(callbackObject_, kRewardCallback, settings_.rewardOutcome, now + delay);
    if (settings_.EnableAD) openAdvert(Kind::Rewarded, args.empty() ? "" : args.front(), now, delay, message);
  } else if (method == "DestroyNativeAd") {
    // Tested ahead of the EnableAD branch, so it works with the setting off too; with no native
    // advert open it changes nothing.
    closeWhere("destroyed", [](const StandInAdvert& a) { return a.kind == Kind::Native; });
  } else if (settings_.EnableAD) {
    if (method == "ADShowKaiPing") openAdvert(Kind::Splash, {}, now, kSplashSeconds, 0);
    if (method == "ADShowChaPing") openAdvert(Kind::Interstitial, {}, now, kInterstitialSeconds, 0);
    // Banners share the native advert's 8 seconds, but unlike native ones they do not replace each
    // other: two requests leave two open.
    if (method == "ADShowBanner") openAdvert(Kind::Banner, {}, now, kNativeSeconds, 0);
    if (method == "ADShowNative" || method == "ADShowNative_IntervalTime" ||
        method == "ADShowNative_IntervalNumber") {
      // One native panel at a time: a new request replaces the one showing.
      closeWhere("replaced", [](const StandInAdvert& a) { return a.kind == Kind::Native; });
      openAdvert(Kind::Native, {}, now, kNativeSeconds, 0);
    }
  }
  // A default status is a success, so an unknown method name is recorded and reported as ok.
  return {};
}

ActivityValue<std::string> DesktopActivity::getStaticString(std::string_view field) {
  // Field reads go into the in-memory records only; appendLine is not called for them.
  records_.push_back({ActivityRecord::Kind::StaticString, std::string(field), {}});
  if (field == kPlatformNameField) return {settings_.platformName, {}};
  return ActivityValue<std::string>::failure("no static string field \"" + std::string(field) + "\"");
}

ActivityValue<bool> DesktopActivity::getBool(std::string_view field) {
  records_.push_back({ActivityRecord::Kind::Bool, std::string(field), {}});
  if (field == kEnableAdField) return {settings_.EnableAD, {}};
  return ActivityValue<bool>::failure("no boolean field \"" + std::string(field) + "\"");
}

std::vector<ActivityRecord> DesktopActivity::callsTo(std::string_view method) const {
  std::vector<ActivityRecord> out;
  // Compares the kind as well as the name, so a field read under the same name is not counted as a
  // call.
  for (const ActivityRecord& r : records_)
    if (r.kind == ActivityRecord::Kind::Method && r.name == method) out.push_back(r);
  return out;
}

}  // namespace nw
