#pragma once
// A light for the window layer to draw: a point light shining all round, or a spot light shining along
// its object's forward axis. Disabling the component puts it out.

#include <span>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw {

enum class LightType { Point, Spot };
std::span<const char* const> enumNames(LightType);

class Light final : public Behaviour {
 public:
  NW_COMPONENT(Light)

  LightType type = LightType::Point;
  Color color = Color::white();
  /// Brightness multiplier, 0 and up.
  float intensity = 1.0f;
  /// Distance at which the light has faded out, metres.
  float range = 10.0f;
  /// Full opening angle of a spot light's cone, degrees.
  float spotAngle = 30.0f;

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void reflect(V& v) {
    v("lightType", type);  // "type" names the component in scene files
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("spotAngle", spotAngle);
  }
};

/// The enabled lights, in the order they were enabled (entries of destroyed ones read empty).
std::span<const Ref<Light>> enabledLights();

}  // namespace nw
