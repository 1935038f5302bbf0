#pragma once
// The reward chest's manager: decides whether and when a chest may appear (adverts switched on by the
// activity, once per installation, a cool-down) and picks the panel for the way the screen is held.

#include <functional>
#include <string>
#include <vector>

#include "engine/input/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "src/ads/bridge/chest_panel.h"

namespace nw::game {
class ADButton;
}

namespace nw::game::QAVR::AdModule {

class AdModuleManager : public Behaviour {
 public:
  NW_COMPONENT(AdModuleManager)
  /// The registered manager; when none is registered, a manager with default values on an object of its
  /// own ("AdModuleManager") is made and registered.
  static AdModuleManager* Instance();

  bool showChestOnGameStart = false;
  bool showChestOnlyOnce = false;
  bool showChestHaveCD = false;
  /// Cool-down between chests, s.
  float showChestCD = 300;
  bool activeByEnableAD = false;
  /// Adverts switched on by the activity.
  bool EnableAD = false;
  Ref<ChestPanel> chestPanel_H;
  Ref<ChestPanel> chestPanel_V;
  Ref<ChestPanel> currentChestPanel;
  /// In the editor, stands in for the bridge's AdTag.
  bool debugAdTag = false;
  ScreenOrientation debugScreenOrientation = ScreenOrientation::LandscapeLeft;
  /// Remaining cool-down, s of physics time.
  float chestCDTimer = 0;

  template <class V>
  void reflect(V& v) {
    v("showChestOnGameStart", showChestOnGameStart);
    v("showChestOnlyOnce", showChestOnlyOnce);
    v("showChestHaveCD", showChestHaveCD);
    v("showChestCD", showChestCD);
    v("activeByEnableAD", activeByEnableAD);
    v("chestPanel_H", chestPanel_H);
    v("chestPanel_V", chestPanel_V);
    v("debugAdTag", debugAdTag);
    v("debugScreenOrientation", debugScreenOrientation);
  }

  /// Seconds of game time from the manager's start to the chest of showChestOnGameStart.
  static constexpr float kGameStartDelay = 3;

  void awake() override;
  void start() override;
  void fixedUpdate() override;

  /// The panel for the current orientation is given `action` as its reward and `rewardText` as its tip.
  void AddChestPanelReward(std::function<void()> action, const std::string& rewardText);
  /// The same with the reward: unlock the first ADButton of the list whose object is active.
  void AddChestPanelReward(const std::vector<Ref<ADButton>>& ADButtons, const std::string& rewardText);
  /// If the gate allows, a chest is shown now.
  void ShowChestPanel();
  /// If the gate allows now, a chest is shown after `delayTime` s of game time (not gated again then).
  void ShowChestPanel(float delayTime);
  /// The current panel is hidden after the seconds written in `para`; a text that is no number, a NaN, an
  /// infinity or a negative number hides it at once.
  void HideChestPanel(const std::string& para);
  /// EnableAD becomes true exactly when `value`, lower-cased, is "true".
  void SetEnableAD(const std::string& value);

  /// The editor's debugScreenOrientation in the editor, else the device's.
  ScreenOrientation orientation() const;

 private:
  bool gateAllows() const;
  ChestPanel* selectPanel();
  void showSelectedChest();
  void hideCurrent();
  Routine showAfter(float seconds);
  Routine showOnGameStart();
  Routine hideAfter(float seconds);
};

}  // namespace nw::game::QAVR::AdModule
