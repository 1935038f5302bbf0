/*
 * Counts named events in the settings store and, when a trigger's count reaches a multiple of its
 * rate, starts a routine that records a showing after the delay. Recording resets
 * timerFromLastShow, which update advances, start loads and onDestroy saves, so it carries across
 * scenes. A separate interval timer runs in update, and button visibility is recomputed at start
 * and whenever the main parameters finish loading.
 */
#include "src/ads/framework/zur_hz_show.h"

#include <limits>

#include "engine/audio/audio_listener.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/platform/settings.h"
#include "engine/ui/text.h"
#include "src/ads/framework/ad_pause.h"
#include "src/ads/framework/zur_hz_btn_reward.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/common/instance.h"
#include "src/common/settings_keys.h"

namespace nw::game {

ZURHZshow* ZURHZshow::Instance() { return Singleton<ZURHZshow>::getOrCreate("ZURHZshow"); }

void ZURHZshow::Show(std::string_view evt) {
  int rate = ZURHZinit::GetRate(evt);
  // Leaves before the counter is touched, so events of a switched-off trigger aren't counted; it
  // also keeps zero out of the modulo below.
  if (rate < 1) return;
  const std::string key = keys::adsCounterKey(evt);
  // A count at the top of the range (a damaged or edited store) starts again instead of overflowing.
  const int before = Settings::getInt(key, 0);
  Settings::setInt(key, before == std::numeric_limits<int>::max() ? 1 : before + 1);
  int n = Settings::getInt(key, 0);
  // With rate 3, counts 1 and 2 stop here and 3 goes on, then 6, 9 and so on. The count is stored,
  // so it continues from earlier runs.
  if (n % rate != 0) return;
  float d = ZURHZinit::GetDelay(evt);
  std::string line = "Сработал триггер рекламы \"" + std::string(evt) + "\"";
  if (d > 0) line += " Реклама будет показана через " + formatFloat(d) + "с";
  Log::info(line);
  startRoutine(showAfter(d));
}

Routine ZURHZshow::showAfter(float seconds) {
  // Without a delay the routine still waits one frame, so the showing is recorded after the
  // caller's frame rather than inside its call.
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

void ZURHZshow::UpdateButtonsState() {
  for (const Ref<SceneObject>& b : youtubeButtons)
    if (SceneObject* o = b.get()) o->setActive(ZURHZinit::IsYoutubeEnabled());
  for (const Ref<SceneObject>& b : crosspromoButtons)
    if (SceneObject* o = b.get()) o->setActive(ZURHZinit::IsCrosspromoEnabled());
  for (const Ref<SceneObject>& b : rewardButtons) {
    SceneObject* o = b.get();
    if (o == nullptr) continue;
    const ZURHZbtnReward* button = o->getComponentInChildren<ZURHZbtnReward>(true);
    if (button == nullptr) continue;
    // rewardType counts from 0 but trigger names from 1: type 1 reads "reward2", whose built-in
    // rate 0 hides the button.
    o->setActive(ZURHZinit::GetRate("reward" + std::to_string(button->rewardType + 1)) != 0);
  }
}

void ZURHZshow::PauseOn() { adPauseOn(isPause); }

void ZURHZshow::PauseOff() { adPauseOff(isPause); }

void ZURHZshow::SetVolume(float x) { AudioListener::setVolume(x); }

void ZURHZshow::SetTimeScale(float x) { Time::setTimeScale(x); }

void ZURHZshow::WriteToConsole(const std::string& txt) {
  if (SceneObject* console = World::get().find("ZURHZConsole"))
    if (Text* text = console->getComponent<Text>()) text->text = txt;
}

void ZURHZshow::start() {
  UpdateButtonsState();
  timerFromLastShow = Settings::getFloat(keys::kTimerFromLastShow, keys::kTimerFromLastShowDefault);
}

void ZURHZshow::update() {
  // Advanced before the period check, so the time since the last showing grows even with the
  // interval switched off.
  timerFromLastShow += Time::unscaledDeltaTime();
  float p = ZURHZinit::GetDelay("interval");
  if (p <= 0) return;
  float now = Time::realtimeSinceStartup();
  // First use arms the timer: at 10 s with a period of 180 it is set to 190. A period changed
  // later applies only from the next arming, since a pending moment isn't recalculated.
  if (timer == 0) timer = now + p;
  if (timer <= now) {
    // Formatted only for a line that is written: the log is off for most of a run.
    if (Log::enabled()) Log::info("Показ рекламы по интервалу " + formatFloat(p) + " секунд");
    timer = now + p;
  }
}

void ZURHZshow::onDestroy() {
  Settings::setFloat(keys::kTimerFromLastShow, timerFromLastShow);
  Settings::save();
}

}  // namespace nw::game
