/*
 * Every request here becomes one named call on the hosting activity, with `forward` as the shared
 * route. No result is returned and no state is kept, so callers cannot tell from here whether an
 * advert appeared.
 */
#include "src/ads/bridge/advertising_system.h"

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace nw::game {

void AdvertisingSystem::forward(const char* logLine, const char* method,
                                const std::vector<std::string>& args) {
  if (logLine) Log::info(logLine);
  CurrentActivity::call(method, args);
}

void AdvertisingSystem::ADShowKaiPing() { forward("ADShowKaiPing", "ADShowKaiPing"); }
void AdvertisingSystem::ADShowBanner() { forward("ADShowBanner", "ADShowBanner"); }
void AdvertisingSystem::ADShowReward(const std::string& award) {
  // The joined string is a temporary that lives until the end of this statement, so its c_str()
  // stays valid while `forward` logs it.
  forward(("ADShowReward:" + award).c_str(), "ADShowReward", {award});
}
void AdvertisingSystem::ADShowNative() { forward("ADShowNative", "ADShowNative"); }
void AdvertisingSystem::ADShowNative_IntervalTime() {
  forward("ADShowNative_IntervalTime", "ADShowNative_IntervalTime");
}
void AdvertisingSystem::ADShowNative_IntervalNumber() {
  forward("ADShowNative_IntervalNumber", "ADShowNative_IntervalNumber");
}
void AdvertisingSystem::ADShowChaPing() { forward("ADShowChaPing", "ADShowChaPing"); }
// A null log line makes this request go out without a log entry.
void AdvertisingSystem::ADShowQuit() { forward(nullptr, "ADShowQuit"); }
// The logged name and the activity's method differ here; the second argument is the one that has
// to match the activity.
void AdvertisingSystem::ADShowMoreExciting() { forward("ADShowMoreExciting", "MoreExciting"); }
void AdvertisingSystem::ADShowMobileType() { forward("ADShowMobileType", "ADShowMobileType"); }
void AdvertisingSystem::YinSiZhengCe() { forward("YinSiZhengCe", "YinSiZhengCe"); }
void AdvertisingSystem::CloseAD() { forward("关闭广告", "CloseAD"); }
void AdvertisingSystem::OpenAD() { forward("打开广告", "OpenAD"); }

}  // namespace nw::game
