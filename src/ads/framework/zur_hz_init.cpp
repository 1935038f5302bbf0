/*
 * Keeps the trigger table and the load flags in statics, so lookups work before any fetch ends and
 * after the component is gone. awake opens the cloud queue and requests both workbooks; each
 * answer comes back through its own callback. The ads answer is merged into the table, while the
 * main answer sets the flags, calls the listeners and then refreshes the scheduler's buttons.
 */
#include "src/ads/framework/zur_hz_init.h"

#include "engine/core/log.h"
#include "engine/scene/weak_callback.h"
#include "src/ads/framework/zur_cloud.h"
#include "src/ads/framework/zur_hz_show.h"

namespace nw::game {
namespace {

std::map<std::string, FieldAds, std::less<>> defaults() {
  // Columns are name, rate, delay: "pause" fires on every third event, 3.5 s later, and a rate of
  // 0 switches a trigger off. "interval" has rate 0 because only its delay is used, as a period.
  const FieldAds rows[] = {
      {"interval", 0, 180.0f},
      {"startgame", 0, 0},
      {"pause", 3, 3.5f},
      {"lose", 1, 0},
      {"win", 1, 0},
      {"shop", 0, 0},
      {"reward1", 1, 0},
      {"upgrade", 0, 0},
      {"buyloc", 0, 0},
      {"buyitem", 3, 3.5f},
      {"reward2", 0, 0},
      {"reward3", 0, 0},
      {"entermap", 0, 0},
      {"levelup", 0, 0},
      {"missiontrigger1", 0, 0},
      {"missiontrigger2", 0, 0},
      {"missiontrigger3", 0, 0},
  };
  std::map<std::string, FieldAds, std::less<>> table;
  for (const FieldAds& r : rows) table[r.name] = r;
  return table;
}

}  // namespace

std::map<std::string, FieldAds, std::less<>>& ZURHZinit::dataAds() {
  static std::map<std::string, FieldAds, std::less<>> table = defaults();
  return table;
}

Multicast<bool>& ZURHZinit::cbOnLoad() {
  static Multicast<bool> listeners;
  return listeners;
}

void ZURHZinit::resetTable() {
  dataAds() = defaults();
  isLoaded_ = false;
  isSuccess_ = false;
  cbOnLoad().clear();
}

bool ZURHZinit::CheckValid(std::string_view name) {
  if (dataAds().find(name) != dataAds().end()) return true;
  Log::error("В таблице рекламы НЕТ события с именем \"" + std::string(name) + "\"");
  return false;
}

int ZURHZinit::GetRate(std::string_view name) {
  // The second lookup can be dereferenced because CheckValid has just found the name; an unknown
  // name is logged and gives 0, which callers treat as off.
  return CheckValid(name) ? dataAds().find(name)->second.rate : 0;
}

float ZURHZinit::GetDelay(std::string_view name) {
  return CheckValid(name) ? dataAds().find(name)->second.delay : 0.0f;
}

void ZURHZinit::AddOnLoadListener(std::function<void(bool)> callback, const void* key) {
  // A listener that arrives after the load would otherwise wait for another fetch. The call must
  // precede the move below, which empties `callback`.
  if (isLoaded_ && callback) callback(isSuccess_);
  cbOnLoad().add(std::move(callback), key);
}

void ZURHZinit::RemoveOnLoadListener(const void* key) { cbOnLoad().remove(key); }

void ZURHZinit::awake() {
  ZURCloud::Init();
  // Init has to come first, as it opens the queue these two requests enter.
  ZURCloud::FetchBook(cloudId, weakCallback(this, &ZURHZinit::MainParamsLoaded));
  ZURCloud::FetchBook(cloudAdsId, weakCallback(this, &ZURHZinit::AdsDataLoaded));
}

void ZURHZinit::onDestroy() { ZURCloud::Uninit(); }

void ZURHZinit::AdsDataLoaded(const std::string&, bool success) {
  if (!success) return;
  // A sheet row replaces the whole entry, rate and delay together; triggers the sheet doesn't name
  // keep their current values.
  if (auto rows = ZURCloud::ReadSheet<FieldAds>(cloudAdsId, "ads"))
    for (const FieldAds& row : *rows) dataAds()[row.name] = row;
  Log::info("<b><color=blue>Таблица рекламы загружена</color></b>");
}

void ZURHZinit::MainParamsLoaded(const std::string&, bool success) {
  if (!success) {
    Log::info("Не удалось загрузить данные о кнопках Crosspromo и Youtube");
  } else {
    // Read as the workbook's check; no rule maps its rows to the two switches yet.
    ZURCloud::ReadSheet<MainParams>(cloudId, "mainparams");
  }
  // Both flags are set before the listeners run, so a listener that asks isLoaded() or isSuccess()
  // gets the new state.
  isSuccess_ = success;
  isLoaded_ = true;
  cbOnLoad().invoke(success);
  if (ZURHZshow* show = ZURHZshow::Instance()) show->UpdateButtonsState();
}

}  // namespace nw::game
