#pragma once
// The rewarded-video companion: lives `loadtime` real seconds after ShowReward (3.5 after waking without
// one), then tells its button that loading has ended and removes its object.

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class ZURHZshowReward : public Behaviour {
 public:
  NW_COMPONENT(ZURHZshowReward)
  /// The rewarded-video button (carries ZURHZbtnReward).
  Ref<SceneObject> btn;
  /// 0 = the gold reward.
  int rewardType = 0;
  /// Real seconds the companion lives after ShowReward.
  float loadtime = 3.5f;
  bool isPause = false;
  /// Remaining real seconds.
  float t = 3.5f;

  template <class V>
  void reflect(V& v) {
    v("btn", btn);
    v("rewardType", rewardType);
    v("loadtime", loadtime);
  }

  void awake() override { t = 3.5f; }
  void update() override;

  void ShowReward() { t = loadtime; }
  /// Reward type 0 grants the menu's video reward (when a menu is there); other types grant nothing.
  void GetReward();
  /// As the scheduler's.
  void PauseOn();
  void PauseOff();
};

}  // namespace nw::game
