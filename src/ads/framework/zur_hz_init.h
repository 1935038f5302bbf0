#pragma once
// The ad parameters: the table of ad triggers (for every named game event how often an advert follows it,
// `rate`, and after how many real seconds, `delay`), filled from the sheet "ads" of a remote workbook, and
// the load state of the main parameters (sheet "mainparams" of a second workbook). The data is class-level:
// it starts with the built-in defaults and outlives scenes; the component in the scene starts the fetches.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

struct FieldAds {
  std::string name;
  int rate = 0;
  /// Real seconds; for "interval" the period of the interval timer.
  float delay = 0;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("rate", rate);
    v("delay", delay);
  }
};

struct MainParams {
  std::string id;
  int youtube = 0;
  int crosspromo = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("youtube", youtube);
    v("crosspromo", crosspromo);
  }
};

class ZURHZinit : public Behaviour {
 public:
  NW_COMPONENT(ZURHZinit)
  /// Workbook with the sheet "mainparams".
  std::string cloudId = kDefaultCloudId;
  /// Workbook with the sheet "ads"; the scene supplies it.
  std::string cloudAdsId;

  template <class V>
  void reflect(V& v) {
    v("cloudId", cloudId);
    v("cloudAdsId", cloudAdsId);
  }

  static constexpr const char* kDefaultCloudId = "NightwardMainParameters-Workbook-Defaults-01";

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
  /// The main-parameters fetch has ended (whether or not it succeeded).
  static bool isLoaded() { return isLoaded_; }
  static bool isSuccess() { return isSuccess_; }

  /// Calls `callback` with isSuccess() at once when loaded, and in every case registers it for each later end
  /// of the main-parameters fetch. `key` names the registration for RemoveOnLoadListener.
  static void AddOnLoadListener(std::function<void(bool)> callback, const void* key);
  /// Removes the last registration made with `key`.
  static void RemoveOnLoadListener(const void* key);

  static inline bool hasYoutube = false;
  static inline bool hasCrosspromo = false;

  void awake() override;
  void onDestroy() override;

  /// The ads workbook's fetch ended: its rows replace and add triggers, later rows winning.
  void AdsDataLoaded(const std::string& id, bool success);
  /// The main workbook's fetch ended: the parameters count as loaded and the listeners hear of it.
  void MainParamsLoaded(const std::string& id, bool success);

  /// Back to the built-in table and the unloaded state, without listeners (tests).
  static void resetTable();

 private:
  static inline bool isLoaded_ = false;
  static inline bool isSuccess_ = false;
  static Multicast<bool>& cbOnLoad();
};

}  // namespace nw::game
