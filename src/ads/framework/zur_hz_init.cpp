#include "src/ads/framework/zur_hz_init.h"

#include "engine/core/log.h"

namespace nw::game {
namespace {

std::map<std::string, FieldAds, std::less<>> defaults() {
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

void ZURHZinit::resetTable() { dataAds() = defaults(); }

bool ZURHZinit::CheckValid(std::string_view name) {
  if (dataAds().find(name) != dataAds().end()) return true;
  Log::error("В таблице рекламы НЕТ события с именем \"" + std::string(name) + "\"");
  return false;
}

int ZURHZinit::GetRate(std::string_view name) {
  return CheckValid(name) ? dataAds().find(name)->second.rate : 0;
}

float ZURHZinit::GetDelay(std::string_view name) {
  return CheckValid(name) ? dataAds().find(name)->second.delay : 0.0f;
}

}  // namespace nw::game
