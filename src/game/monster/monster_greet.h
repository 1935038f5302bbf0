#pragma once
// A candidate monster's scripted greeting, on the monster's body object (disabled until triggered). When
// the roster has put it in charge, its wake-up volume sets it off: the HUD goes, the player's input is
// blocked and his view turns in one second to `playerEndRotationY`, then the close-up camera comes on and
// zooms in at 25 degrees a second down to `minFOV` while the monster plays one of its turns; two seconds
// after its animator is back in "idle" the player gets his view, HUD and input back, the monster prompt
// shows, and after `delayBeforeActivation` the monster's brain takes over from this component.
//
// A monster without an animator, or whose animator has no "idle" state, counts as idle at once: its
// greeting ends two seconds after the turn began instead of never. A greeting that ends after the player
// has died leaves the HUD and input as the death left them.

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "src/game/world/triggerable.h"

namespace nw::game {

class MonsterMind;

class MonsterGreet : public Triggerable {
 public:
  NW_COMPONENT(MonsterGreet)

  static constexpr std::string_view greet1 = "left_turn_2";
  static constexpr std::string_view greet2 = "right_turn_2";
  static constexpr std::string_view idle = "idle";
  /// Zoom speed of the close-up camera, degrees of field of view per second.
  static constexpr float kZoomSpeed = 25.0f;
  /// The greeting ends this long after the monster's animator is back in "idle", s.
  static constexpr float kAfterIdle = 2.0f;
  /// A brain delay below this starts the brain in the frame the greeting ends, s.
  static constexpr float kNoDelay = 0.01f;

  /// The brain switched on at the end.
  Ref<MonsterMind> brain;
  /// Chosen by the roster; only then does a trigger do anything.
  bool inCharge = false;
  /// Between the end of the greeting and the brain's start, s.
  float delayBeforeActivation = 0;
  /// The body object is activated only when triggered (otherwise already when chosen).
  bool shouldActivateBody = false;
  /// The close-up camera; its object starts inactive.
  Ref<Camera> zoomerCam;
  /// Field of view at which the zoom stops, degrees.
  float minFOV = 30;
  /// The player's yaw at the end of the turn, degrees (facing the monster).
  float playerEndRotationY = 0;

  template <class V>
  void reflect(V& v) {
    v("brain", brain);
    v("inCharge", inCharge);
    v("delayBeforeActivation", delayBeforeActivation);
    v("shouldActivateBody", shouldActivateBody);
    v("zoomerCam", zoomerCam);
    v("minFOV", minFOV);
    v("playerEndRotationY", playerEndRotationY);
  }

  void Trigger() override;
  void start() override;
  void update() override;

  // Read by tests.
  bool triggered() const { return triggered_; }
  float waitTimer() const { return waitTimer_; }

 private:
  /// Whether the monster's animator stands in "idle" (or cannot show it: no animator, no such state).
  bool animatorIdle() const;
  void endGreeting();
  void activate();

  bool triggered_ = false;
  bool startedAnim_ = false;
  float playerStartRotationY_ = 0;
  float waitTimer_ = 0;
  float oneSecTimer_ = 0;
  Ref<Transform> playerTr_;
  Ref<Camera> playerCam_;
  Ref<Animator> anim_;
};

}  // namespace nw::game
