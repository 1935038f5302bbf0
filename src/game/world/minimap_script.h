#pragma once
// A minimap element that moves with the player: world x and z become the element's anchored position.

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace nw::game {

class MinimapScript : public Behaviour {
 public:
  NW_COMPONENT(MinimapScript)

  /// UI units per metre; a negative value moves the element against the player.
  float pxForMeter = 1;
  /// World point (m) that maps to the element's zero anchored position.
  float mapCenterX = 0;
  float mapCenterZ = 0;

  template <class V>
  void reflect(V& v) {
    v("pxForMeter", pxForMeter);
    v("mapCenterX", mapCenterX);
    v("mapCenterZ", mapCenterZ);
  }

  void onEnable() override;
  void update() override;

 private:
  Ref<Transform> player;
  Ref<RectTransform> myRect;
};

}  // namespace nw::game
