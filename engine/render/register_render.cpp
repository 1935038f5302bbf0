/*
 * Ties the render component types to the names they go by in scene files; renaming a string here
 * breaks scenes that use the old name.
 */
#include "engine/render/register_render.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/vis_cell.h"

namespace nw {

void registerRenderComponents() {
  registerComponentType<Camera>("Camera");
  registerComponentType<MeshRenderer>("MeshRenderer");
  registerComponentType<Light>("Light");
  registerComponentType<VisCell>("VisCell");
  registerComponentType<VisPortal>("VisPortal");
}

}  // namespace nw
