/*
 * Answers small questions about trigger volumes and walks; the walks depend on the doorway state
 * that setDoorways last left on the mesh.
 */
#include "app/runner/check_queries.h"

#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"

namespace nw::runner {

bool isTriggerVolume(const SceneObject& o) {
  for (BoxCollider* c : o.getComponents<BoxCollider>())
    if (c->isTrigger) return true;
  return false;
}

bool walkable(const Vec3& from, const Vec3& to) {
  NavPath path;
  // A path that gets only part of the way counts as not walkable.
  return NavMesh::get().findPath(from, to, path) == NavPathStatus::Complete;
}

void setDoorways(game::DoorsManager& doors, bool closed) {
  for (const auto* list : {&doors.doors0, &doors.doors1, &doors.doors2})
    for (const auto& d : *list) {
      if (!d) continue;
      // Without an assigned doorway, the door's subtree is searched, inactive objects included.
      NavDoorway* w =
          d->doorway ? d->doorway.get() : d->gameObject().getComponentInChildren<NavDoorway>(true);
      if (w) w->setOpen(!closed);
    }
}

}  // namespace nw::runner
