#pragma once
// The rewarded-video button: offers the menu's 500 gold for watching a video through the ad bridge. Its
// reward type ties its visibility to a trigger of the ad table: type k shows the button while
// "reward" + (k + 1) has a nonzero rate (the scheduler's UpdateButtonsState).

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class ZURHZbtnReward : public Behaviour {
 public:
  NW_COMPONENT(ZURHZbtnReward)
  /// 0 the gold reward ("reward1"), 1 "reward2", 2 "reward3".
  int rewardType = 0;

  template <class V>
  void reflect(V& v) {
    v("rewardType", rewardType);
  }

  void awake() override;
  /// The button's click: the bridge's reward dialog "观看视频获得奖励" for the menu's video reward.
  void ShowRewardedVideo();
  /// The rewarded-video companion's loading time is over; the button has nothing to do then.
  void EndLoading() {}
};

}  // namespace nw::game
