#include "app/runner/engine_setup.h"

#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/content/content_root.h"
#include "engine/content/scene_file.h"
#include "engine/input/input.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/physics.h"
#include "engine/render/register_render.h"
#include "engine/ui/register_ui.h"
#include "src/game/register_game.h"

namespace nw::runner {

void startEngine() {
  static bool started = false;
  if (started) return;
  started = true;
  registerInputComponents();
  registerUiComponents();
  registerPhysicsComponents();
  registerRenderComponents();
  registerNavComponents();
  registerAudioComponents(ContentRoot::path(), ContentRoot::generatedPath());
  registerAnimComponents(ContentRoot::path());
  SceneFiles::registerTemplateAssets();
  game::registerGameComponents();
}

}  // namespace nw::runner
