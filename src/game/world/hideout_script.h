#pragma once
// A hideout: the player is carried in along `routeIn`'s waypoints and out along `routeOut` (or
// `routeOutAlt`, whichever lies further ahead of the view). While seated the player is a navigation
// obstacle and only the reveal button is offered; the look control may turn the view up to
// `seatedTurnLimit` either way of the seat's facing. The "Hideout" trigger volume is on this object or a
// child.

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "src/game/world/door_script.h"
#include "src/game/world/hideout_point.h"

namespace nw::game {

class HideoutScript : public Behaviour {
 public:
  NW_COMPONENT(HideoutScript)
  /// Parent of the entry waypoints, in child order.
  Ref<Transform> routeIn;
  /// Parent of the exit waypoints.
  Ref<Transform> routeOut;
  /// Parent of an alternative exit path; may be empty.
  Ref<Transform> routeOutAlt;
  /// The door nearest the hideout; the monsters' route planning sends them behind it to look here.
  Ref<DoorScript> nearestDoor;
  /// How far the seated player may turn from the way the seat (the last entry waypoint) faces, degrees
  /// either way.
  float seatedTurnLimit = 150;

  template <class V>
  void reflect(V& v) {
    v("routeIn", routeIn);
    v("routeOut", routeOut);
    v("routeOutAlt", routeOutAlt);
    v("nearestDoor", nearestDoor);
    v("seatedTurnLimit", seatedTurnLimit);
  }

  void awake() override;
  /// Carries the player one frame further along the path being played, on game time.
  void update() override;

  /// The hide button: the HUD and the player's controls go, the entry path begins.
  void StartHiding();
  /// The reveal button: the exit path towards the view begins.
  void StartRevealing();

  // Read by tests.
  bool entering() const { return isHiding; }
  bool leaving() const { return isRevealing; }
  int currentStep() const { return step; }
  /// The exit path taken by the last reveal.
  const std::vector<Ref<HideoutPoint>>& routeOutTaken() const { return finalOutPoints; }

 private:
  void StopHiding();
  void StopRevealing();
  void DefineRouteOut();
  /// One frame along `path`; true once its last waypoint has been reached.
  bool followPath(const std::vector<Ref<HideoutPoint>>& path);

  std::vector<Ref<HideoutPoint>> inPoints;
  std::vector<Ref<HideoutPoint>> outPoints;
  std::vector<Ref<HideoutPoint>> outPointsAlt;
  std::vector<Ref<HideoutPoint>> finalOutPoints;
  Ref<Transform> player;
  Vec3 cameraOffset{};
  bool isHiding = false;
  bool isRevealing = false;
  int step = 0;
  float progress = 0;
  Vec3 initStepPos{};
  Quaternion initStepRot{};
};

}  // namespace nw::game
