#pragma once
// A button that unlocks something for watching a rewarded video: the unlock is integer 1 under the button's
// `key` in the settings store, and an unlocked button hides itself.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

/// Where an ADButton's key comes from: a fresh random GUID at every wake, the parent object's name, or the
/// key given in the scene.
enum class AdKeyType { Guid = 0, ParentName = 1, Input = 2 };
std::span<const char* const> enumNames(AdKeyType);

class ADButton : public Behaviour {
 public:
  NW_COMPONENT(ADButton)
  /// The settings-store key of this unlock.
  std::string key;
  AdKeyType adKeyType = AdKeyType::Input;

  template <class V>
  void reflect(V& v) {
    v("key", key);
    v("adKeyType", adKeyType);
  }

  void awake() override;
  void update() override;
  /// Offers the rewarded video "观看视频解锁"; watched, it stores the unlock.
  void UnlockRewardAD();

  /// A random GUID in its 36-character hyphenated form (version 4).
  static std::string newGuid();

 private:
  /// Whether `key` is unlocked in the store; read again only when the store or the key changed.
  bool unlocked();

  std::optional<uint64_t> readRevision_;
  std::string readKey_;
  bool unlocked_ = false;
};

}  // namespace nw::game
