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

void applyProjectSettings() {
  // No trigger volume blocks a ray: door, key, hideout, exit and wake-up volumes never hide the player from
  // a monster's eyes, whatever layer they are on.
  Physics::queriesHitTriggers = false;
}

void startEngine() {
  static bool started = false;
  if (started) return;
  started = true;
  applyProjectSettings();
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
