#pragma once
// The desktop stand-in of the Android activity. It answers from a small settings file, records every call,
// and plays the part of the rewarded video: after "ADShowReward" it calls the game back with the configured
// outcome after a delay of real time (so it also arrives while the game is frozen), as a message on the game
// thread. It decides nothing about when adverts are shown.
//
// The settings file, by default persistentDataPath()/activity.json, every key optional:
//   {"platformName": "OPPO", "EnableAD": true, "rewardOutcome": "Reward", "rewardDelay": 2.5}
// "rewardOutcome" is "Reward" for a watched video or a text containing "fail"; "rewardDelay" is in seconds.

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

 private:
  DesktopActivitySettings settings_;
  std::string callbackObject_ = kDefaultCallbackObject;
  std::vector<ActivityRecord> records_;
};

}  // namespace nw
