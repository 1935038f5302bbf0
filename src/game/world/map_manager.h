#pragma once
// The full-screen map: each time it is shown it takes the minimap's current floor plan and puts the
// player's marker where that plan has been moved to. It does not follow the player while open.

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/game/world/minimap_manager.h"

namespace nw::game {

class MapManager : public Behaviour {
 public:
  NW_COMPONENT(MapManager)

  /// The large floor plan.
  Ref<Image> mapImage;
  /// The player's marker on it.
  Ref<RectTransform> mapPlayer;
  Ref<MinimapManager> mmManager;

  template <class V>
  void reflect(V& v) {
    v("mapImage", mapImage);
    v("mapPlayer", mapPlayer);
    v("mmManager", mmManager);
  }

  void onEnable() override;
};

}  // namespace nw::game
