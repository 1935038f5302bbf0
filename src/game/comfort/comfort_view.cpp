/*
 * Overwrites the camera's fieldOfView late in each frame; without a Camera it does nothing.
 */
#include "src/game/comfort/comfort_view.h"

#include "engine/render/camera.h"
#include "src/game/comfort/comfort_settings.h"

namespace nw::game {

void ComfortView::lateUpdate() {
  if (Camera* camera = getComponent<Camera>()) camera->fieldOfView = ComfortSettings::fieldOfView();
}

}  // namespace nw::game
