#pragma once
// One reward chest panel: a locked chest the player taps to fill a bar that drains slowly when the tapping
// stops. At a quarter the panel asks the bridge for a rewarded video; the video's end fills the bar, and a
// full bar opens the chest, grants the reward once and shows the tip half a second later.

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace nw::game::QAVR::AdModule {

class ChestPanel : public Behaviour {
 public:
  NW_COMPONENT(ChestPanel)
  /// The award the chest's rewarded video is asked for.
  static constexpr const char* kChestAward = "宝箱激励";
  /// What one tap adds to the bar's target (of 1).
  static constexpr float kTapFill = 0.025f;
  /// Seconds without a tap before the target drains.
  static constexpr float kDrainAfter = 0.3f;
  /// Target lost per second while draining.
  static constexpr float kDrainRate = 0.01f;
  /// How fast the bar follows its target: the share of the gap closed per second.
  static constexpr float kFollowRate = 10;
  /// The bar at which the video is asked for, and at which the chest opens.
  static constexpr float kVideoAt = 0.25f;
  static constexpr float kOpenAt = 0.99f;
  /// Game seconds from the opening to the tip.
  static constexpr float kTipDelay = 0.5f;

  /// The chest's animation; its speed follows the bar.
  Ref<Animator> chestAnim;
  /// The chest; each tap calls OpenChest.
  Ref<Button> openChestButton;
  /// Closes the panel.
  Ref<Button> okButton;
  /// The bar, by its fill amount 0..1.
  Ref<Image> progressBar;
  /// Shown after the opening; its child "RewardText" carries the reward text.
  Ref<SceneObject> TipRewardPanel;

  float fillAmountTarget = 0;
  /// Seconds since the last tap.
  float hitTimer = 0;
  bool chestIsOpen = false;
  /// The rewarded video has been asked for.
  bool rewardVideoPlayed = false;
  /// The bridge's AdTag (in the editor the manager's debugAdTag), taken when the panel is enabled.
  bool adTag = false;
  /// The reward, set by AdModuleManager::AddChestPanelReward.
  std::function<void()> videoRewardAction;
  /// The reward text for the tip panel.
  std::string rewardString;

  template <class V>
  void reflect(V& v) {
    v("chestAnim", chestAnim);
    v("openChestButton", openChestButton);
    v("okButton", okButton);
    v("progressBar", progressBar);
    v("TipRewardPanel", TipRewardPanel);
  }

  void awake() override;
  void onEnable() override;
  void fixedUpdate() override;
  void onDestroy() override;

  /// A tap on the chest.
  void OpenChest();
  /// Hides the tip and the panel.
  void ClosePanel();
  /// The rewarded video ended (watched or not): the bar fills.
  void SetFillAmountTarget() { fillAmountTarget = 1; }

  /// The chest's animation speed for a bar at `fill`: 1, 1.5, 2 or 2.5 by quarter.
  static float chestSpeedFor(float fill);

 private:
  void requestVideo();
  Routine showTipLater();
};

}  // namespace nw::game::QAVR::AdModule
