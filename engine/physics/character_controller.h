#pragma once
// The velocity of a walking body, as the engine measures it: how far its object moved in the last frame,
// per second of game time. The body itself moves by whatever carries it (a navigation agent, a script).

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw {

class CharacterController : public Behaviour {
 public:
  NW_COMPONENT(CharacterController)
  template <class V>
  void reflect(V&) {}

  /// Metres per second over the last frame; zero while time stands still and before the first frame.
  Vec3 velocity() const { return velocity_; }

  void onEnable() override;
  void lateUpdate() override;

 private:
  Vec3 last_{};
  bool measured_ = false;
  Vec3 velocity_{};
};

}  // namespace nw
