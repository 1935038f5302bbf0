#pragma once
// The hideouts of each floor, for the monsters' route planning: every collider under a floor's root is one
// hideout volume. Collected once when the manager wakes and never changed afterwards.

#include <vector>

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {

class HideoutManager : public Behaviour {
 public:
  NW_COMPONENT(HideoutManager)
  static HideoutManager* Instance();

  /// Roots of the subtrees holding each floor's hideout volumes.
  Ref<Transform> floor2;
  Ref<Transform> floor1;
  Ref<Transform> floor0;

  /// The hideout volumes of floor 2, 1 and 0: the transform of every collider under the root (root
  /// included, active objects only, depth-first scene order; an object with two colliders is listed twice).
  std::vector<Ref<Transform>> hideouts2;
  std::vector<Ref<Transform>> hideouts1;
  std::vector<Ref<Transform>> hideouts0;

  template <class V>
  void reflect(V& v) {
    v("floor2", floor2);
    v("floor1", floor1);
    v("floor0", floor0);
  }

  void awake() override;
};

}  // namespace nw::game
