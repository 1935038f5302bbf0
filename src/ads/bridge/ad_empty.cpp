#include "src/ads/bridge/ad_empty.h"

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/common/instance.h"

namespace nw::game {

std::span<const char* const> enumNames(platformName) {
  static const char* const names[] = {"VIVO", "MI", "OPPO"};
  return names;
}

void AdvertisingSystem::forward(const char* logLine, const char* method,
                                const std::vector<std::string>& args) {
  if (logLine) Log::info(logLine);
  CurrentActivity::call(method, args);
}

void AdvertisingSystem::ADShowNative() { forward("ADShowNative", "ADShowNative"); }
void AdvertisingSystem::ADShowChaPing() { forward("ADShowChaPing", "ADShowChaPing"); }

AdEmpty* AdEmpty::Instance() { return Singleton<AdEmpty>::get(); }

void AdEmpty::awake() {
  Log::info("awake()...");
  if (deleteSavedSettings) Settings::deleteAll();
  AdEmpty* current = Singleton<AdEmpty>::get();
  if (current && current != this && !current->destroyRequested()) {
    Log::info("销毁自身");
    World::get().destroy(&gameObject());
    return;
  }
  Log::info("赋值自身instance");
  Singleton<AdEmpty>::claim(this, Duplicate::DestroyObject);
  World::get().dontDestroyOnLoad(&gameObject());
  CurrentActivity::setCallbackObject(gameObject().name());
  if (auto name = CurrentActivity::staticString("platformName")) {
    if (*name == "MI")
      platform = platformName::MI;
    else if (*name == "VIVO")
      platform = platformName::VIVO;
    else if (*name == "OPPO")
      platform = platformName::OPPO;
  }
}

void AdEmpty::start() { Log::disableForRest(); }

void AdEmpty::ADShowNative(bool apply) {
  if (!apply && platform != platformName::MI) {
    Log::info("非小米平台，原生已禁用");
    return;
  }
  AdvertisingSystem::ADShowNative();
}

void AdEmpty::ADShowChaPing() {
  if (platform == platformName::OPPO) {
    AdvertisingSystem::ADShowNative();
    Log::info("OPPO平台插屏自动转化为原生");
  } else {
    AdvertisingSystem::ADShowChaPing();
  }
}

}  // namespace nw::game
