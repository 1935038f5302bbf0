#pragma once
// The ad trigger scheduler: turns the game's named events into advert showings by the trigger table, and
// keeps the real time since the last showing.

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/routine.h"

namespace nw::game {

class ZURHZshow : public Behaviour {
 public:
  NW_COMPONENT(ZURHZshow)
  /// Real moment of the next interval tick; 0 = not armed.
  float timer = 0;
  bool isPause = false;
  /// Real seconds since the last showing; loaded when the scheduler starts.
  float timerFromLastShow = 0;

  template <class V>
  void reflect(V&) {}

  /// The live scheduler; made on a new object named "ZURHZshow" when the scene has none.
  static ZURHZshow* Instance();

  /// The game event `evt` happened: every rate-th firing records a showing after the trigger's delay in
  /// real seconds. Returns at once.
  void Show(std::string_view evt);
  /// Records a showing.
  void Show();

  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  Routine showAfter(float seconds);
};

}  // namespace nw::game
