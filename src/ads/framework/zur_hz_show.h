#pragma once
// The ad trigger scheduler: turns the game's named events into advert showings by the trigger table, keeps
// the real time since the last showing, and shows or hides the ad buttons of the screen.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/routine.h"

namespace nw::game {

class ZURHZshow : public Behaviour {
 public:
  NW_COMPONENT(ZURHZshow)
  std::vector<Ref<SceneObject>> youtubeButtons;
  std::vector<Ref<SceneObject>> crosspromoButtons;
  /// Each carries a ZURHZbtnReward on itself or a child.
  std::vector<Ref<SceneObject>> rewardButtons;
  /// Real moment of the next interval tick; 0 = not armed.
  float timer = 0;
  /// The game was already paused when an advert paused it.
  bool isPause = false;
  /// Real seconds since the last showing; loaded when the scheduler starts.
  float timerFromLastShow = 0;

  template <class V>
  void reflect(V& v) {
    v("youtubeButtons", youtubeButtons);
    v("crosspromoButtons", crosspromoButtons);
    v("rewardButtons", rewardButtons);
  }

  /// The live scheduler; made on a new object named "ZURHZshow" when the scene has none.
  static ZURHZshow* Instance();

  /// The game event `evt` happened: every rate-th firing records a showing after the trigger's delay in
  /// real seconds. Returns at once.
  void Show(std::string_view evt);
  /// Records a showing.
  void Show();
  /// Video-channel and cross-promotion buttons follow their switches, reward buttons their trigger's rate.
  void UpdateButtonsState();

  // For whatever presents an advert.
  /// Freezes the game and silences it; a game that was already frozen stays frozen after PauseOff.
  void PauseOn();
  void PauseOff();
  /// Global audio volume, 0..1.
  void SetVolume(float x);
  void SetTimeScale(float x);
  /// Shows `txt` on the text of the object named "ZURHZConsole", when there is one.
  void WriteToConsole(const std::string& txt);

  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  Routine showAfter(float seconds);
};

}  // namespace nw::game
