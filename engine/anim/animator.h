#pragma once
// The animator of a scene object: plays the states of its controller (animator_controller.h) on scaled
// game time, so at time scale 0 nothing moves, no transition is taken and no event fires. Each frame the
// current state on layer 0 first takes a transition whose conditions hold, then plays on by the frame's
// delta × `speed` × the state's own speed, calling the events it passes in time order; a transition with an
// exit time is taken at that point of the state, and the rest of the frame's time plays in the next state.
//
// Events call an entry point by name on the first behaviour of this object that registered it
// (Behaviour::registerMessage), as messages by name do; an event nothing receives logs one error line.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/scene/component_types.h"

namespace nw {

class Animator : public Behaviour {
 public:
  NW_COMPONENT(Animator)
  /// The controller (scene data names it; content/animators/<name>.json).
  std::shared_ptr<AnimatorController> controller;
  /// Playback speed multiplier, ≥ 0 (1 = as authored).
  float speed = 1;

  template <class V>
  void reflect(V& v) {
    v("controller", controller);
    v("speed", speed);
  }

  void awake() override { resetToController(); }
  void update() override;

  /// Uses `c` from now on: parameters at their defaults, the default state from its start.
  void setController(std::shared_ptr<AnimatorController> c);

  /// Bool parameters; an unknown name logs one error line and is ignored (reads false).
  void setBool(std::string_view parameter, bool value);
  bool getBool(std::string_view parameter) const;

  /// Switches layer 0 to the state at once, `normalizedTime` (fraction of its length) into it. Without a
  /// time, a state that is already playing plays on and any other starts from its beginning. False, with
  /// one error line, when the controller has no such state.
  bool play(std::string_view stateName, std::optional<float> normalizedTime = std::nullopt);

  /// Name of the current state on `layer` (only layer 0 exists); empty without a controller.
  const std::string& currentStateName(int layer = 0) const;
  bool isInState(std::string_view stateName, int layer = 0) const {
    return currentStateName(layer) == stateName;
  }
  /// Seconds played in the current state (not wrapped for looping states).
  float stateTime() const { return time_; }
  /// stateTime() as a fraction of the state's length (past 1 once a looping state starts over).
  float normalizedTime() const;

  /// Plays on as a frame of `seconds` of game time does (update() passes the frame's scaled delta).
  void advance(float seconds);

 private:
  void resetToController();
  void enter(int state, float time);
  const AnimatorState* current() const;
  bool conditionsHold(const AnimatorTransition& t) const;
  const AnimatorTransition* conditionTransition() const;
  /// Fires the events of the current state between `from` and `to` (its own seconds); false when an event
  /// switched the state.
  bool fireEvents(float from, float to);
  void fire(const AnimationEvent& e);
  void reportOnce(const std::string& what);

  int state_ = -1;
  float time_ = 0;
  bool fresh_ = true;  // entered and not played yet: an event at the state's very start is still due
  unsigned switches_ = 0;
  std::vector<bool> params_;
  std::vector<std::string> reported_;  // names already logged as missing, so a per-frame call logs once
};

}  // namespace nw
