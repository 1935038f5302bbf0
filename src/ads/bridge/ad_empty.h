#pragma once
// The game-side half of the store platform's advert bridge: forwards advert requests to methods of the
// hosting activity by name, and adapts two rules to the store platform it runs on.

#include <span>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

enum class platformName { VIVO = 0, MI = 1, OPPO = 2 };
std::span<const char* const> enumNames(platformName);

/// Class-level forwarding to the activity: each call logs its line (where it has one) and calls the method;
/// every failure is swallowed.
class AdvertisingSystem {
 public:
  static void ADShowNative();
  static void ADShowChaPing();

 private:
  friend class AdEmpty;
  static void forward(const char* logLine, const char* method, const std::vector<std::string>& args = {});
};

class AdEmpty : public Behaviour {
 public:
  NW_COMPONENT(AdEmpty)
  /// The live bridge.
  static AdEmpty* Instance();
  /// The store platform the activity reported when the bridge woke.
  static platformName CurrentPlatform() { return platform; }
  static inline platformName platform = platformName::VIVO;

  bool AdTag = false;
  bool deleteSavedSettings = false;

  template <class V>
  void reflect(V& v) {
    v("AdTag", AdTag);
    v("deleteSavedSettings", deleteSavedSettings);
  }

  void awake() override;
  void start() override;

  /// A native advert; with `apply` false only on MI.
  void ADShowNative(bool apply);
  /// An interstitial; OPPO turns it into a native advert.
  void ADShowChaPing();
  static void ADShowNative_Static() { AdvertisingSystem::ADShowNative(); }
  static void ADShowChaPing_Static() { AdvertisingSystem::ADShowChaPing(); }
};

}  // namespace nw::game
