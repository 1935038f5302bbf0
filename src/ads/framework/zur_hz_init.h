#pragma once
// The ad trigger table: for every named game event how often an advert follows it (`rate`) and after how
// many real seconds (`delay`). Class-level: it starts with the built-in defaults and outlives scenes.

#include <map>
#include <string>
#include <string_view>

namespace nw::game {

struct FieldAds {
  std::string name;
  int rate = 0;
  float delay = 0;

  template <class V>
  void reflect(V& v) {
    v("name", name);
    v("rate", rate);
    v("delay", delay);
  }
};

class ZURHZinit {
 public:
  /// Trigger name -> parameters; the defaults until a sheet replaces rows.
  static std::map<std::string, FieldAds, std::less<>>& dataAds();

  /// True when the table has the trigger; otherwise logs the error line and returns false.
  static bool CheckValid(std::string_view name);
  /// The trigger's rate, 0 when it is not in the table.
  static int GetRate(std::string_view name);
  /// The trigger's delay, 0 when it is not in the table.
  static float GetDelay(std::string_view name);
  static bool IsEnabled() { return true; }
  static bool IsCrosspromoEnabled() { return hasCrosspromo; }
  static bool IsYoutubeEnabled() { return hasYoutube; }

  static inline bool hasYoutube = false;
  static inline bool hasCrosspromo = false;

  /// Back to the built-in table (tests).
  static void resetTable();
};

}  // namespace nw::game
