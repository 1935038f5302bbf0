/*
 * Looks up the hands' animator and the body's controller once at start, then asks for "Run" in
 * every frame whose velocity is above zero; if either is missing, nothing is played.
 */
#include "src/game/player/character_animator.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace nw::game {

void characteranimator::start() {
  if (SceneObject* model = World::get().find("Model_Hands")) hands_ = model->getComponent<Animator>();
  controller_ = getComponent<CharacterController>();
}

void characteranimator::update() {
  CharacterController* controller = controller_.get();
  Animator* hands = hands_.get();
  if (controller && hands && controller->velocity().magnitude() > 0) hands->play("Run");
}

}  // namespace nw::game
