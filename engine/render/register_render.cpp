#include "engine/render/register_render.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace nw {

void registerRenderComponents() {
  registerComponentType<Camera>("Camera");
  registerComponentType<MeshRenderer>("MeshRenderer");
  registerComponentType<Light>("Light");
}

}  // namespace nw
