#pragma once
// A scripted scare: 1.5 s after it is triggered it plays the sound on its object and slams every door of
// the building (floor 0, then 1, then 2, each door once): unlocked doors close with their close sound, locked
// ones rattle. Triggered again, it arms again.

#include "engine/scene/component_types.h"
#include "src/game/world/triggerable.h"

namespace nw::game {

class GirlGreetSpecial : public Triggerable {
 public:
  NW_COMPONENT(GirlGreetSpecial)
  /// From the trigger to the slam, s.
  static constexpr float kDelay = 1.5f;

  template <class V>
  void reflect(V&) {}

  void Trigger() override { waitForIt_ = kDelay; }
  void update() override;

  /// Time left before the slam, s; 0 or less while waiting for a trigger (tests).
  float waitForIt() const { return waitForIt_; }

 private:
  void slamEveryDoor();

  float waitForIt_ = 0;
};

}  // namespace nw::game
