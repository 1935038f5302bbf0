#pragma once
// One waypoint of a hideout's entry or exit path. Its world position is where the camera is carried to, its
// world rotation the one the player's body takes on the way.

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {

class HideoutPoint : public Behaviour {
 public:
  NW_COMPONENT(HideoutPoint)
  /// Seconds from the previous position to this point.
  float timeToPos = 0;
  /// This step also swings a leaf of the hideout.
  bool hasCorrespondingDoor = false;
  Ref<Transform> correspondingDoor;
  /// The leaf opens to +limitOpenRotation (true) or −limitOpenRotation (false).
  bool isPositiveTurn = false;
  /// The step opens the leaf (true) or closes it back to its rest rotation (false).
  bool isOpening = false;
  /// Degrees.
  float limitOpenRotation = 0;

  template <class V>
  void reflect(V& v) {
    v("timeToPos", timeToPos);
    v("hasCorrespondingDoor", hasCorrespondingDoor);
    v("correspondingDoor", correspondingDoor);
    v("isPositiveTurn", isPositiveTurn);
    v("isOpening", isOpening);
    v("limitOpenRotation", limitOpenRotation);
  }
};

}  // namespace nw::game
