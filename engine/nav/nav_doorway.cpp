/*
 * Passes a doorway's life and state on to the one NavMesh: enabling registers it, disabling
 * unregisters it, and a changed flag is stored before NavMesh is told.
 */
#include "engine/nav/nav_doorway.h"

#include "engine/nav/nav_mesh.h"
#include "engine/scene/transform.h"

namespace nw {

void NavDoorway::onEnable() { NavMesh::get().registerDoorway(*this); }
void NavDoorway::onDisable() { NavMesh::get().unregisterDoorway(*this); }

void NavDoorway::setOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  NavMesh::get().doorwayChanged(*this);
}

void NavDoorway::setLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  NavMesh::get().doorwayLockChanged(*this);
}

// Worked out from the transform at each call.
NavDoorwayVolume NavDoorway::worldVolume() const {
  return makeDoorwayVolume(transform().localToWorldMatrix(), center, size);
}

}  // namespace nw
