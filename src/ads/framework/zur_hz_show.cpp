#include "src/ads/framework/zur_hz_show.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/platform/settings.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/common/instance.h"
#include "src/common/settings_keys.h"

namespace nw::game {

ZURHZshow* ZURHZshow::Instance() { return Singleton<ZURHZshow>::getOrCreate("ZURHZshow"); }

void ZURHZshow::Show(std::string_view evt) {
  int rate = ZURHZinit::GetRate(evt);
  if (rate < 1) return;
  const std::string key = keys::adsCounterKey(evt);
  Settings::setInt(key, Settings::getInt(key, 0) + 1);
  int n = Settings::getInt(key, 0);
  if (n % rate != 0) return;
  float d = ZURHZinit::GetDelay(evt);
  std::string line = "Сработал триггер рекламы \"" + std::string(evt) + "\"";
  if (d > 0) line += " Реклама будет показана через " + formatFloat(d) + "с";
  Log::info(line);
  startRoutine(showAfter(d));
}

Routine ZURHZshow::showAfter(float seconds) {
  if (seconds > 0)
    co_await WaitForSecondsRealtime{seconds};
  else
    co_await NextFrame{};
  Show();
}

void ZURHZshow::Show() {
  Log::info("Show ADS");
  timerFromLastShow = 0;
}

void ZURHZshow::start() {
  timerFromLastShow = Settings::getFloat(keys::kTimerFromLastShow, keys::kTimerFromLastShowDefault);
}

void ZURHZshow::update() {
  timerFromLastShow += Time::unscaledDeltaTime();
  float p = ZURHZinit::GetDelay("interval");
  if (p <= 0) return;
  float now = Time::realtimeSinceStartup();
  if (timer == 0) timer = now + p;
  if (timer <= now) {
    Log::info("Показ рекламы по интервалу " + formatFloat(p) + " секунд");
    timer = now + p;
  }
}

void ZURHZshow::onDestroy() {
  Settings::setFloat(keys::kTimerFromLastShow, timerFromLastShow);
  Settings::save();
}

}  // namespace nw::game
