#pragma once
// A development aid: sends the agent on its object to `dest` and logs every frame whether it has a path.

#include "engine/nav/nav_agent.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {

class TmpNav : public Behaviour {
 public:
  NW_COMPONENT(TmpNav)
  /// The target.
  Ref<Transform> dest;

  template <class V>
  void reflect(V& v) {
    v("dest", dest);
  }

  void start() override;
  void update() override;

 private:
  Ref<NavAgent> agent_;
};

}  // namespace nw::game
