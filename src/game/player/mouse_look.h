#pragma once
// The touch-drag look control: a drag turns `trX` about the vertical and pitches `trY`, both measured from
// where the drag began. Switched on only while its look area is pressed (scene data calls SetOn).

#include "engine/core/math.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {

class MouseLook : public Behaviour {
 public:
  NW_COMPONENT(MouseLook)
  /// Degrees of yaw per full screen width of drag.
  float sensitivityX = 15;
  /// Degrees of pitch per full screen height of drag.
  float sensitivityY = 15;
  /// Turned about the vertical (normally the body).
  Ref<Transform> trX;
  /// Pitched about its local x axis (normally the head or camera).
  Ref<Transform> trY;
  /// Touches are read only while set.
  bool isOn = false;

  template <class V>
  void reflect(V& v) {
    v("sensitivityX", sensitivityX);
    v("sensitivityY", sensitivityY);
    v("trX", trX);
    v("trY", trY);
    v("isOn", isOn);
  }

  void awake() override;
  void start() override;
  void update() override;

  void SetOn(bool on);
  /// From the next drag step on, the turn of `trX` stays within `limit` degrees either way of the yaw
  /// `centre` (degrees; a drag beyond it holds the view at the limit), until ReleaseTurn().
  void HoldTurn(float centre, float limit);
  void ReleaseTurn() { turnHeld = false; }

  // Read by tests.
  bool tracking() const { return onMouse; }
  int trackedFinger() const { return fingerID; }
  Vec2 drag() const { return mDv; }

 private:
  Vec2 mNew{};
  Vec2 mOld{};
  Vec2 mDv{};
  bool onMouse = false;
  float sizeW = 0;
  float sizeH = 0;
  float oldXr = 0;  // yaw of trX when the drag began, degrees
  float oldYr = 0;  // pitch of trY when the drag began, degrees
  int fingerID = 0;
  bool turnHeld = false;
  float holdCentre = 0;  // degrees
  float holdLimit = 0;   // degrees either way
};

}  // namespace nw::game
