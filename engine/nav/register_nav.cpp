/*
 * Makes the navigation components known by name, so scene files can create them, and ends by
 * asking for the mesh singleton, which brings the navigation service into being.
 */
#include "engine/nav/register_nav.h"

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"

namespace nw {

void registerNavComponents() {
  registerComponentType<NavSurface>("NavSurface");
  registerComponentType<NavSettings>("NavSettings");
  registerComponentType<NavAgent>("NavAgent");
  registerComponentType<NavObstacle>("NavObstacle");
  registerComponentType<NavDoorway>("NavDoorway");
  NavMesh::get();
}

}  // namespace nw
