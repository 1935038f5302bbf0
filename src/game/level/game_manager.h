#pragma once
// The spine of one run of a level in the building scene: gold and level from the store, the mission timer
// and its per-minute income, level complete, the delay after death, and leaving for the menu, the shop or a
// restart.

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"

namespace nw::game {

class GameManager : public Behaviour {
 public:
  NW_COMPONENT(GameManager)
  /// Takes "Level" from the store before any other component of the scene wakes or is enabled.
  int wakeOrder() const override { return -1000; }

  static GameManager* Instance();

  /// The level being played (1..3), from the setting "Level".
  int gameLevel = 0;
  Ref<SceneObject> timedMessage;
  Ref<SceneObject> msgDoorLocked;
  Ref<SceneObject> msgDoorUnlocked;
  std::vector<Ref<Text>> totalMoneys;
  std::vector<Ref<Text>> incomeMoneys;
  std::vector<Ref<Text>> timers;
  bool runTimer = false;

  template <class V>
  void reflect(V& v) {
    v("timedMessage", timedMessage);
    v("msgDoorLocked", msgDoorLocked);
    v("msgDoorUnlocked", msgDoorUnlocked);
    v("totalMoneys", totalMoneys);
    v("incomeMoneys", incomeMoneys);
    v("timers", timers);
  }

  /// Gold; writing stores "Gold" and refreshes every gold text.
  int money() const { return money_; }
  void setMoney(int value);
  /// This run's income; writing adds the value to it and to the stored gold.
  int autoCountingIncome() const { return levelIncome_; }
  void addAutoCountingIncome(int value);

  void GameOver();
  void LevelComplete(int level);
  void Restart(bool fromPause);
  void ToMenu(bool fromPause);
  void ToShop();

  void awake() override;
  void start() override;
  void update() override;

  /// How this run of the level has ended so far: not yet, the level completed, or the player caught.
  enum class Outcome { Playing, Won, Died };
  Outcome outcome() const { return outcome_; }

  // Read by tests and the HUD.
  double timeInSeconds() const { return timeInSeconds_; }
  float trueGameOverTimer() const { return trueGameOverTimer_; }
  /// Whether the level being played has been completed.
  bool isLevelComplete() const { return outcome_ == Outcome::Won; }
  static constexpr int levelrewards[3] = {700, 1000, 1500};

 private:
  void TrueGameOver();
  void leaveTo(int scene);

  int money_ = 0;
  int levelIncome_ = 0;
  double timeInSeconds_ = 0;
  long long currentMissionTimeMs_ = 0;
  int previousMinutes_ = 0;
  float trueGameOverTimer_ = 0;
  Outcome outcome_ = Outcome::Playing;
};

/// Makes one instance of each template, in order, at the template's own placement, when it wakes.
class WorldInit : public Behaviour {
 public:
  NW_COMPONENT(WorldInit)
  std::vector<TemplateRef> templates;

  template <class V>
  void reflect(V& v) {
    v("templates", templates);
  }
  void awake() override;
};

/// Asks for an interstitial each time its object is shown.
class GameOver : public Behaviour {
 public:
  NW_COMPONENT(GameOver)
  template <class V>
  void reflect(V&) {}
  void onEnable() override;
};

}  // namespace nw::game
