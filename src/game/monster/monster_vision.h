#pragma once
// The monster's eyes: a camera on the eye object whose frustum is the field of view (it is never drawn), and
// the player's first renderer as what it looks for.

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class MonsterVision : public Behaviour {
 public:
  NW_COMPONENT(MonsterVision)

  template <class V>
  void reflect(V&) {}

  /// Takes the camera on this object and the first renderer under the object tagged "Player".
  void onEnable() override;

  /// Whether the monster sees the player's head now. A hiding player is never seen unless `ignoreHideouts`.
  bool CheckForPlayer(bool ignoreHideouts);

  // Read by tests.
  const Camera* eyes() const { return myEyes.get(); }
  const Renderer* target() const { return playerHead.get(); }

 private:
  Ref<Camera> myEyes;
  Ref<Renderer> playerHead;
};

}  // namespace nw::game
