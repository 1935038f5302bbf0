#pragma once
// The minimap's floor plans: shows the plan of the floor the player is on, judged by the player's height.

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace nw::game {

class MinimapManager : public Behaviour {
 public:
  NW_COMPONENT(MinimapManager)
  static MinimapManager* Instance();

  /// The minimap image of each floor.
  Ref<SceneObject> mmFloor2;
  Ref<SceneObject> mmFloor1;
  Ref<SceneObject> mmFloor0;
  /// World height (m) above which the player is on floor 2.
  float topYFloor1 = 0;
  /// World height (m) above which, up to topYFloor1, the player is on floor 1; floor 0 at or below it.
  float bottomYFloor1 = 0;

  template <class V>
  void reflect(V& v) {
    v("mmFloor2", mmFloor2);
    v("mmFloor1", mmFloor1);
    v("mmFloor0", mmFloor0);
    v("topYFloor1", topYFloor1);
    v("bottomYFloor1", bottomYFloor1);
  }

  void onEnable() override;
  void update() override;

  /// The rectangle of the floor image now shown; null before the minimap has run or when that object has
  /// no rectangle.
  RectTransform* GetFloor() const;
  /// The floor (0 the lowest, 2 the top) a height (m) lies on, by the two boundary heights; a
  /// height exactly at a boundary is on the floor below it.
  int floorAt(float y) const { return y > topYFloor1 ? 2 : y > bottomYFloor1 ? 1 : 0; }

 private:
  /// Shows `floor` and hides the other two.
  void Toggle(SceneObject* floor);

  Ref<SceneObject> currentFloor;
  Ref<Transform> player;
};

}  // namespace nw::game
