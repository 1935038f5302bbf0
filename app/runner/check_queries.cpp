#include "app/runner/check_queries.h"

#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"

namespace nw::runner {

bool isTriggerVolume(const SceneObject& o) {
  for (BoxCollider* c : o.getComponents<BoxCollider>())
    if (c->isTrigger) return true;
  return false;
}

bool walkable(const Vec3& from, const Vec3& to) {
  NavPath path;
  return NavMesh::get().findPath(from, to, path) == NavPathStatus::Complete;
}

}  // namespace nw::runner
