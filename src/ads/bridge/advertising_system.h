#pragma once
// Class-level forwarding of advert requests to the hosting activity: each call logs its line (where it has
// one) and calls the activity's method by name. Every failure (no activity, no such method, an exception on
// its side) is swallowed: the call then has no effect. No store-platform rule applies here.

#include <string>
#include <vector>

namespace nw::game {

class AdvertisingSystem {
 public:
  AdvertisingSystem() = delete;

  static void ADShowKaiPing();
  static void ADShowBanner();
  /// Asks the activity for a rewarded video; it answers through the bridge's ReceiveRewardFromAndroid.
  static void ADShowReward(const std::string& award);
  static void ADShowNative();
  static void ADShowNative_IntervalTime();
  static void ADShowNative_IntervalNumber();
  static void ADShowChaPing();
  static void ADShowQuit();
  static void ADShowMoreExciting();
  static void ADShowMobileType();
  static void YinSiZhengCe();
  static void CloseAD();
  static void OpenAD();

  /// Logs `logLine` (when given) and calls `method` on the activity with `args`, swallowing any failure.
  static void forward(const char* logLine, const char* method, const std::vector<std::string>& args = {});
};

}  // namespace nw::game
