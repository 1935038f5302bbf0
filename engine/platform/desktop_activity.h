#pragma once
// The desktop stand-in of the Android activity. It answers from a small settings file, records every call,
// and plays the part of the rewarded video: after "ADShowReward" it calls the game back with the configured
// outcome after a delay of real time (so it also arrives while the game is frozen), as a message on the game
// thread. It decides nothing about when adverts are shown.
//
// With "EnableAD" on it also opens a stand-in advert for each advert asked for, naming its kind: a splash,
// an interstitial or a rewarded video covers the window until its time is over or its close button is
// pressed (a rewarded video closed early reports "fail" at once instead of its outcome); a native advert or a
// banner is a small panel at the screen's edge that closes after its time, by its button or by
// "DestroyNativeAd". Whoever shows them (the window) reads openAdverts(); headless runs just let them time
// out. Made from a file, the stand-in also appends each call and each advert's opening and closing to
// "activity_calls.txt" beside that file, one line each: the method and its arguments separated by tabs, or
// "advert open KIND" / "advert closed KIND (time|button|destroyed|replaced)".
//
// The settings file, by default persistentDataPath()/activity.json, every key optional:
//   {"platformName": "OPPO", "EnableAD": true, "rewardOutcome": "Reward", "rewardDelay": 2.5}
// "rewardOutcome" is "Reward" for a watched video or a text containing "fail"; "rewardDelay" is in seconds.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/android_activity.h"

namespace nw {

struct DesktopActivitySettings {
  /// The answer to the static field "platformName": "VIVO", "MI" or "OPPO" (any text is passed on as it is).
  std::string platformName = "VIVO";
  /// The answer to the boolean field "EnableAD".
  bool EnableAD = false;
  /// What the rewarded video reports back.
  std::string rewardOutcome = "Reward";
  /// Seconds of real time from "ADShowReward" to the callback; below 0 counts as 0.
  float rewardDelay = 1.0f;

  template <class V>
  void fields(V& v) {
    v("platformName", platformName);
    v("EnableAD", EnableAD);
    v("rewardOutcome", rewardOutcome);
    v("rewardDelay", rewardDelay);
  }
};

/// A stand-in advert the activity is showing.
struct StandInAdvert {
  enum class Kind { Splash, Interstitial, Rewarded, Native, Banner };
  int id = 0;
  Kind kind = Kind::Interstitial;
  /// The award of a rewarded video.
  std::string award;
  /// Real seconds since start.
  double opensAt = 0, closesAt = 0;
  /// Splash, interstitial and rewarded adverts cover the window; the others sit at its edge.
  bool coversWindow() const { return kind != Kind::Native && kind != Kind::Banner; }
  /// "splash", "interstitial", "rewarded", "native", "banner".
  const char* kindName() const;
  /// The caption the stand-in shows, naming the kind.
  std::string caption() const;
};

/// One use of the activity, as the stand-in saw it.
struct ActivityRecord {
  enum class Kind { Method, StaticString, Bool };
  Kind kind = Kind::Method;
  /// The method or field name.
  std::string name;
  /// The method's arguments (empty for fields).
  std::vector<std::string> args;
  bool operator==(const ActivityRecord&) const = default;
};

class DesktopActivity : public AndroidActivity {
 public:
  static constexpr const char* kDefaultCallbackObject = "AdEmpty";
  static constexpr const char* kPlatformNameField = "platformName";
  static constexpr const char* kEnableAdField = "EnableAD";
  static constexpr const char* kRewardMethod = "ADShowReward";
  static constexpr const char* kRewardCallback = "ReceiveRewardFromAndroid";

  /// persistentDataPath()/"activity.json".
  static std::string defaultSettingsFile();
  /// A stand-in answering from the file at `path`; a missing or malformed file gives the defaults and one
  /// log line.
  static std::unique_ptr<DesktopActivity> fromFile(const std::string& path);

  /// Real seconds a stand-in advert stays open by itself (a rewarded one: rewardDelay).
  static constexpr double kSplashSeconds = 3, kInterstitialSeconds = 5, kNativeSeconds = 8;

  explicit DesktopActivity(DesktopActivitySettings settings = {});

  /// Every method is there and succeeds; only "ADShowReward" has an effect (the delayed callback).
  ActivityStatus callMethod(std::string_view method, const std::vector<std::string>& args) override;
  /// Only "platformName" exists.
  ActivityValue<std::string> getStaticString(std::string_view field) override;
  /// Only "EnableAD" exists.
  ActivityValue<bool> getBool(std::string_view field) override;
  void setCallbackObject(std::string objectName) override { callbackObject_ = std::move(objectName); }

  const std::string& callbackObject() const { return callbackObject_; }
  const DesktopActivitySettings& settings() const { return settings_; }
  /// Every call and field read so far, in order.
  const std::vector<ActivityRecord>& records() const { return records_; }
  /// The records of calls to `method`.
  std::vector<ActivityRecord> callsTo(std::string_view method) const;
  void clearRecords() { records_.clear(); }

  /// The adverts open at real time `now`, oldest first; those past their time close (and are recorded).
  const std::vector<StandInAdvert>& openAdverts(double now);
  /// Closes an open advert by its button; false when it is not open.
  bool closeAdvert(int id);
  /// Appends each record and advert line to the file at `path` as well (empty: none).
  void setRecordFile(std::string path) { recordFile_ = std::move(path); }
  static constexpr const char* kRecordFileName = "activity_calls.txt";

 private:
  void openAdvert(StandInAdvert::Kind kind, std::string award, double now, double seconds, uint64_t message);
  void closeWhere(const char* how, const std::function<bool(const StandInAdvert&)>& which);
  void appendLine(const std::string& line) const;
  DesktopActivitySettings settings_;
  std::string callbackObject_ = kDefaultCallbackObject;
  std::vector<ActivityRecord> records_;
  std::vector<StandInAdvert> open_;
  /// The queued callback of each open rewarded advert, by advert id.
  std::vector<std::pair<int, uint64_t>> rewardMessages_;
  int lastAdvertId_ = 0;
  std::string recordFile_;
};

}  // namespace nw
