#pragma once
// The game-side half of the store platform's advert bridge: one persistent object that forwards advert
// requests to the hosting activity (through AdvertisingSystem), adapts two rules to the store platform the
// activity reports, runs the rewarded-video protocol with its dialogs, and keeps the two loading screens
// whose pictures the packaged image loader replaces.
//
// Dialogs are children of the bridge's own object: "CustomCanvas/Panel/RewardDialog" (with "Text_Dialog",
// "Button_No", "Button_Yes") and "CustomCanvas/Panel/LoopDialog" (with "Button_No", "Button_Yes"); each is
// found and wired on first use. A bridge without them shows no dialog and returns quietly.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/core/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "src/ads/bridge/advertising_system.h"

namespace nw {
class Text;
}

namespace nw::game {

enum class platformName { VIVO = 0, MI = 1, OPPO = 2 };
std::span<const char* const> enumNames(platformName);

class AdEmpty : public Behaviour {
 public:
  NW_COMPONENT(AdEmpty)
  /// The live bridge (null when none woke).
  static AdEmpty* Instance();
  /// The store platform the activity reported when the bridge woke.
  static platformName CurrentPlatform() { return platform; }
  static inline platformName platform = platformName::VIVO;

  /// The award of a rewarded video whose success grants `onReward`.
  static constexpr const char* kRewardAward = "Reward";

  /// Real-advert mode: reward requests go to the activity. Off, every request succeeds at once.
  bool AdTag = false;
  /// Wipe the whole settings store when the bridge wakes.
  bool deleteSavedSettings = false;
  Ref<SceneObject> Loading1;
  Ref<SceneObject> Loading2;
  /// The reward of the pending rewarded video; cleared once granted.
  std::function<void()> onReward;
  /// Called whenever a rewarded video ends, success or not. Owners add weak callbacks keyed by themselves.
  Multicast<> RewardVideoEndCallback;

  template <class V>
  void reflect(V& v) {
    v("AdTag", AdTag);
    v("deleteSavedSettings", deleteSavedSettings);
    v("Loading1", Loading1);
    v("Loading2", Loading2);
  }

  void awake() override;
  void start() override;

  // Forwarding, with the store-platform rules.
  void ADShowKaiPing() { AdvertisingSystem::ADShowKaiPing(); }
  void ADShowBanner() { AdvertisingSystem::ADShowBanner(); }
  /// A native advert; with `apply` false only on MI.
  void ADShowNative(bool apply);
  void ADShowNative_IntervalTime() { AdvertisingSystem::ADShowNative_IntervalTime(); }
  void ADShowNative_IntervalNumber() { AdvertisingSystem::ADShowNative_IntervalNumber(); }
  /// An interstitial; OPPO turns it into a native advert.
  void ADShowChaPing();
  void ADShowQuit() { AdvertisingSystem::ADShowQuit(); }
  void ADShowMoreExciting() { AdvertisingSystem::ADShowMoreExciting(); }
  void ADShowMobileType() { AdvertisingSystem::ADShowMobileType(); }
  void YinSiZhengCe() { AdvertisingSystem::YinSiZhengCe(); }
  void SignoutOnlyAccount() { AdvertisingSystem::forward(nullptr, "SignOutOnlyAccount"); }
  void Btn_DisableShowBanner() { AdvertisingSystem::forward("DisableShowBanner", "DisableShowBanner"); }
  void Btn_EnableShowBanner() { AdvertisingSystem::forward("EnableShowBanner", "EnableShowBanner"); }
  void Btn_CloseNativeAd() { AdvertisingSystem::forward("CloseNativeAd", "DestroyNativeAd"); }
  void CloseAD() { AdvertisingSystem::CloseAD(); }
  void OpenAD() { AdvertisingSystem::OpenAD(); }

  static void ADShowKaiPing_Static() { AdvertisingSystem::ADShowKaiPing(); }
  static void ADShowBanner_Static() { AdvertisingSystem::ADShowBanner(); }
  static void ADShowNative_Static() { AdvertisingSystem::ADShowNative(); }
  static void ADShowNative_IntervalTime_Static() { AdvertisingSystem::ADShowNative_IntervalTime(); }
  static void ADShowNative_IntervalNumber_Static() { AdvertisingSystem::ADShowNative_IntervalNumber(); }
  static void ADShowChaPing_Static() { AdvertisingSystem::ADShowChaPing(); }
  static void ADShowQuit_Static() { AdvertisingSystem::ADShowQuit(); }
  static void ADShowMoreExciting_Static() { AdvertisingSystem::ADShowMoreExciting(); }
  static void ADShowMobileType_Static() { AdvertisingSystem::ADShowMobileType(); }
  static void YinSiZhengCe_Static() { AdvertisingSystem::YinSiZhengCe(); }

  // The rewarded video.
  /// With AdTag on, asks the activity; off, the request is answered at once with `award` itself.
  void ADShowReward(const std::string& award);
  /// Without a dialog text, or with AdTag off on a device: freezes time and asks for the video at once.
  /// Otherwise shows the reward dialog with `dialog`; the player's answer decides.
  void ShowRewardPanel(const std::string& dialog, std::function<void()> action);
  /// Shows the reward dialog and asks for a video that grants nothing.
  void ShowRewardPanel(const std::string& dialog);
  /// The activity's answer: "Reward" for a watched video, a text containing "fail" otherwise. Grants
  /// onReward only when it answers a request for "Reward", once; always unfreezes time and calls
  /// RewardVideoEndCallback.
  void ReceiveRewardFromAndroid(const std::string& rewardIndex);
  void Btn_Yes();
  void Btn_No();

  // The loop dialog.
  /// Nothing in scene 0; elsewhere a native advert and the loop dialog.
  void ShowLoopDialog();
  void Btn_NoLoop();
  void Btn_YesLoop();

  /// Shows `panel` for 4 s of real time.
  void Loading(SceneObject* panel);
  void SetAdTagToTrue() { AdTag = true; }

  // The dialogs, found under the bridge's object on first use (null when the scene has none).
  SceneObject* LoopDialog();
  SceneObject* RewardDialog();
  Text* DialogText();
  SceneObject* m_Canvas();

 private:
  void registerEntryPoints();
  void wireButtons(SceneObject& dialog, void (AdEmpty::*no)(), void (AdEmpty::*yes)());
  static void setActive(SceneObject* o, bool active);
  Routine showFor(Ref<SceneObject> panel, float seconds);

  /// The award of the request the next answer belongs to; empty when none is waiting.
  std::optional<std::string> pendingAward_;
  Ref<SceneObject> loopDialog_, rewardDialog_, canvas_;
  Ref<Text> dialogText_;
  bool loopWired_ = false, rewardWired_ = false;
};

}  // namespace nw::game
