#pragma once
// World-wide physics settings and queries.

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/math.h"

namespace nw {

class Collider;

struct RaycastHit {
  /// The collider hit; valid for the frame the query was made in.
  Collider* collider = nullptr;
  /// World point where the ray meets the collider's surface.
  Vec3 point;
  /// Surface normal at `point`, unit length, facing the ray's origin.
  Vec3 normal;
  /// Metres from the ray's origin to `point`.
  float distance = 0;
};

class Physics {
 public:
  /// Objects on this layer are never hit by ray casts.
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

  /// Whether ray casts hit trigger colliders (project setting, on by default).
  static inline bool queriesHitTriggers = true;
  /// Acceleration of dynamic bodies that use gravity, m/s².
  static inline Vec3 gravity{0, -9.81f, 0};

  /// Bit of `layer` in a layer mask (0 for layers outside 0..31).
  static constexpr uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

  /// First collider along the ray from `origin` along `direction` (any length) within `maxDistance` metres,
  /// among enabled colliders whose object's layer is in `layerMask` (by default every layer but the
  /// ignore-ray-cast layer); nothing when no collider is hit. Triggers are hit only while
  /// `queriesHitTriggers` is set, and a collider that contains the origin is not hit.
  static std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           uint32_t layerMask = kDefaultRaycastLayers);

  /// Places every collider where its transform is now. Colliders with a rigid body follow their transforms
  /// on every fixed step and query; a collider without one (static) is placed when it is enabled and then
  /// stays put until this is called, so that the many static volumes of a level cost nothing per step.
  static void syncTransforms();
};

/// Registers BoxCollider and Rigidbody for scene files; call once at start-up.
void registerPhysicsComponents();

}  // namespace nw
