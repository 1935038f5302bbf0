/*
 * Makes a button that offers a rewarded ad and switches its object off once its key is unlocked.
 * awake() settles the key and hooks up the click; the ad's callback stores 1 under that key, and
 * update() finds it through unlocked(). The button and the callback share only the stored setting.
 */
#include "src/ads/bridge/ad_button.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "src/ads/bridge/ad_empty.h"

namespace nw::game {

std::span<const char* const> enumNames(AdKeyType) {
  static const char* const names[] = {"Guid", "ParentName", "Input"};
  return names;
}

std::string ADButton::newGuid() {
  static const char kHex[] = "0123456789abcdef";
  std::string guid;
  for (int i = 0; i < 32; ++i) {
    // Dashes go in before these digits, giving groups of 8-4-4-4-12.
    if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
    int digit = Random::range(0, 16);
    if (i == 12) digit = 4;                // version 4: random
    // Keeps the low two bits, so the digit is 8, 9, a or b: 13 & 3 = 1 gives 9.
    if (i == 16) digit = 8 + (digit & 3);  // the RFC variant
    guid += kHex[digit];
  }
  return guid;
}

void ADButton::awake() {
  if (Button* button = getComponent<Button>()) {
    Ref<ADButton> self(this);
    button->onClick.add(
        [self] {
          if (ADButton* b = self.get(); b && !b->destroyRequested()) b->UnlockRewardAD();
        },
        this);
  }
  switch (adKeyType) {
    case AdKeyType::ParentName:
      // Without a parent the key stays as it was.
      if (Transform* parent = transform().parent()) key = parent->gameObject().name();
      break;
    case AdKeyType::Guid:
      key = newGuid();
      break;
    case AdKeyType::Input:
      break;
  }
}

bool ADButton::unlocked() {
  // The store is a database: every frame of every button would be a query, though the answer changes only
  // with a write, another store or another key.
  if (readRevision_ != Settings::revision() || readKey_ != key) {
    unlocked_ = Settings::getInt(key, 0) == 1;
    readRevision_ = Settings::revision();
    readKey_ = key;
  }
  return unlocked_;
}

void ADButton::update() {
  if (unlocked()) gameObject().setActive(false);
}

void ADButton::UnlockRewardAD() {
  AdEmpty* bridge = AdEmpty::Instance();
  if (!bridge) return;
  // Copied so the callback needs nothing from the button, which may be gone or have another key by
  // then.
  const std::string unlockKey = key;
  bridge->ShowRewardPanel("观看视频解锁", [unlockKey] {
    Log::info("解锁");
    Settings::setInt(unlockKey, 1);
  });
}

}  // namespace nw::game
