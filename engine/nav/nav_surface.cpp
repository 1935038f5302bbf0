/*
 * Reports changed surfaces to the navigation mesh whenever a surface or settings component is
 * switched on or off.
 */
#include "engine/nav/nav_surface.h"

#include "engine/nav/nav_mesh.h"

namespace nw {

void NavSurface::onEnable() { NavMesh::get().markSurfacesChanged(); }
void NavSurface::onDisable() { NavMesh::get().markSurfacesChanged(); }
void NavSettings::onEnable() { NavMesh::get().markSurfacesChanged(); }
void NavSettings::onDisable() { NavMesh::get().markSurfacesChanged(); }

}  // namespace nw
