#pragma once
// Questions the parts of the content check ask of the built scene.

#include "engine/core/math.h"

namespace nw {
class SceneObject;
}

namespace nw::runner {

/// Whether `o` carries a trigger box collider.
bool isTriggerVolume(const SceneObject& o);
/// Whether the player's walk (closed doors shut) leads from `from` to `to` on the navigation mesh.
bool walkable(const Vec3& from, const Vec3& to);

}  // namespace nw::runner
