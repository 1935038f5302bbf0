#pragma once
// Questions the parts of the content check ask of the built scene.

#include "engine/core/math.h"

namespace nw {
class SceneObject;
}
namespace nw::game {
class DoorsManager;
}

namespace nw::runner {

/// How far a point may lie from the mesh and still count as on it, m.
inline constexpr float kOnMesh = 1.6f;

/// Whether `o` carries a trigger box collider.
bool isTriggerVolume(const SceneObject& o);
/// Whether the player's walk (closed doors shut) leads from `from` to `to` on the navigation mesh.
bool walkable(const Vec3& from, const Vec3& to);
/// Shuts (or opens) the doorway of every door in the registry, for the walks that follow.
void setDoorways(game::DoorsManager& doors, bool closed);

}  // namespace nw::runner
