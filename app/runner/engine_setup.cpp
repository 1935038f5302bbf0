#include "app/runner/engine_setup.h"

#include "engine/content/scene_file.h"
#include "engine/input/input.h"
#include "engine/ui/register_ui.h"

namespace nw::runner {

void startEngine() {
  static bool started = false;
  if (started) return;
  started = true;
  registerInputComponents();
  registerUiComponents();
  SceneFiles::registerTemplateAssets();
}

}  // namespace nw::runner
