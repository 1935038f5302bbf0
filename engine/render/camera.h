#pragma once
// A camera: where a view is seen from and what it takes in. Nothing draws yet; the frustum serves the
// monster's field of view and, later, the window's culling.

#include <string_view>

#include "engine/core/math.h"
#include "engine/render/geometry_utility.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw {

class Camera final : public Behaviour {
 public:
  NW_COMPONENT(Camera)

  /// The tag that makes a camera the main one.
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  /// Vertical field of view, degrees, 0..180 exclusive.
  float fieldOfView = 60.0f;
  /// Width divided by height of the view.
  float aspect = 16.0f / 9.0f;
  /// Distances of the near and far clip planes in front of the camera, metres.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Drawn to the screen while active and enabled, as a camera tagged "MainCamera" always is; others (a
  /// monster's eyes) only serve as a field of view.
  bool display = false;
  /// Of the cameras drawn, the one with the highest depth is on screen (equal depths: the first enabled).
  float depth = 0;

  /// The first enabled camera, in the order they were enabled, on an active object tagged "MainCamera";
  /// null when there is none.
  static Camera* main();
  /// The camera the screen shows: of the active, enabled cameras tagged "MainCamera" or set to `display`, the
  /// one with the highest depth, the first enabled between equals; null when there is none.
  static Camera* current();

  /// Camera space (looking along +z) to clip space.
  Mat4 projectionMatrix() const;
  /// World space to camera space.
  Mat4 worldToCameraMatrix() const;
  /// The six planes of the view frustum (GeometryUtility::calculateFrustumPlanes).
  FrustumPlanes frustumPlanes() const { return GeometryUtility::calculateFrustumPlanes(*this); }

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void reflect(V& v) {
    v("fieldOfView", fieldOfView);
    v("aspect", aspect);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("display", display);
    v("depth", depth);
  }
};

}  // namespace nw
