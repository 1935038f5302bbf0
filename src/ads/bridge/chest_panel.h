#pragma once
// One reward chest panel. The manager hands it the reward it grants and the text its tip shows; the panel's
// own tapping, video and tip steps come with the chest itself.

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game::QAVR::AdModule {

class ChestPanel : public Behaviour {
 public:
  NW_COMPONENT(ChestPanel)
  /// The reward, set by AdModuleManager::AddChestPanelReward.
  std::function<void()> videoRewardAction;
  /// The reward text for the tip panel.
  std::string rewardString;

  template <class V>
  void reflect(V&) {}
};

}  // namespace nw::game::QAVR::AdModule
