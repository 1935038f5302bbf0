#pragma once
// Scene data of the walkable mesh. A NavSurface is a box of the level's geometry that is either walked on
// (floors, stairs, ramps: their upward faces within the slope limit) or a blocker (walls, solid furniture:
// solid and never walked on). NavSettings gives the agent size the mesh is built for; the first enabled one
// in the scene counts, and defaults apply without one.

#include <array>
#include <span>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_types.h"
#include "engine/scene/component_types.h"

namespace nw {

inline std::span<const char* const> enumNames(NavGeometryKind) {
  static constexpr std::array<const char*, 2> kNames = {"Walkable", "Blocker"};
  return kNames;
}

class NavSurface : public Behaviour {
 public:
  NW_COMPONENT(NavSurface)

  NavGeometryKind kind = NavGeometryKind::Walkable;
  /// Centre of the box in the object's local space, m.
  Vec3 center{0, 0, 0};
  /// Box size along the object's local axes, m (the object's scale applies on top).
  Vec3 size{1, 1, 1};

  template <class V>
  void reflect(V& v) {
    v("kind", kind);
    v("center", center);
    v("size", size);
  }

  void onEnable() override;
  void onDisable() override;
};

class NavSettings : public Behaviour {
 public:
  NW_COMPONENT(NavSettings)

  NavMeshSettings settings;

  template <class V>
  void reflect(V& v) {
    settings.reflect(v);
  }

  void onEnable() override;
  void onDisable() override;
};

}  // namespace nw
