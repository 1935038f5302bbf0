#pragma once
// Shows its object only on the OPPO store platform.

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class plat : public Behaviour {
 public:
  NW_COMPONENT(plat)
  /// Its own object, remembered when it starts.
  Ref<SceneObject> self;

  template <class V>
  void reflect(V&) {}

  void start() override;
};

}  // namespace nw::game
