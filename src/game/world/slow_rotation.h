#pragma once
// Turns its object slowly about its vertical axis, keeping the pitch and roll it had on its first frame.

#include "engine/scene/component_types.h"

namespace nw::game {

class SlowRotation : public Behaviour {
 public:
  NW_COMPONENT(SlowRotation)

  /// Degrees per second of game time.
  static constexpr float speed = 30.0f;

  template <class V>
  void reflect(V&) {}

  void start() override;
  void update() override;

 private:
  float x = 0;  // local pitch, degrees
  float z = 0;  // local roll, degrees
};

}  // namespace nw::game
