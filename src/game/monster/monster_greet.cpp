/*
 * Runs the greeting as a state machine stepped by update: turn the player, play a turn animation,
 * wait for the animator to go idle, hand control back, then start the brain. Trigger captures the
 * player and his camera and enables the component; after that the phase lives in triggered_,
 * startedAnim_ and the sign of waitTimer_. endGreeting restores the view, and the HUD and input
 * too if the player is alive.
 */
#include "src/game/monster/monster_greet.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/level/tutorial_manager.h"
#include "src/game/level/ui_manager.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/player/player_movement.h"

namespace nw::game {

namespace {

void setBlockInput(bool block) {
  if (PlayerMovement* m = PlayerMovement::Instance()) m->blockInput = block;
}

bool playerDead() {
  const PlayerMovement* m = PlayerMovement::Instance();
  return m && m->isDead();
}

}  // namespace

void MonsterGreet::Trigger() {
  if (!inCharge) return;
  SceneObject* player = World::get().findWithTag(tags::kPlayer);
  playerTr_ = player ? &player->transform() : nullptr;
  if (UIManager* ui = UIManager::Instance()) ui->SetActiveAll(false);
  setEnabled(true);
  if (shouldActivateBody) gameObject().setActive(true);
  // Taken before the close-up camera comes on, so that endGreeting can reactivate this one.
  playerCam_ = Camera::main();
  playerStartRotationY_ = player ? player->transform().eulerAngles().y : 0;
}

void MonsterGreet::start() {
  anim_ = getComponent<Animator>();
  // Far above kAfterIdle, which marks the wait after idle as not yet begun.
  waitTimer_ = 9999999;
}

bool MonsterGreet::animatorIdle() const {
  const Animator* a = anim_.get();
  if (!a || !a->controller || a->controller->findState(idle) < 0) return true;
  return a->isInState(idle);
}

void MonsterGreet::update() {
  const float dt = Time::deltaTime();
  if (!triggered_) {
    setBlockInput(true);
    if (Transform* p = playerTr_.get()) {
      const float t = std::clamp(oneSecTimer_, 0.0f, 1.0f);
      p->setRotation(slerp(Quaternion::euler(0, playerStartRotationY_, 0),
                           Quaternion::euler(0, playerEndRotationY, 0), t));
    }
    if (Camera* cam = Camera::main()) cam->transform().setLocalRotation(Quaternion::identity());
    // Advanced after the rotation is set, so the last turning frame still has t below 1;
    // endGreeting sets the exact yaw.
    oneSecTimer_ += dt;
    if (oneSecTimer_ < 1.0f) return;
    triggered_ = true;
    if (Camera* zoom = zoomerCam.get()) zoom->gameObject().setActive(true);
  }
  // The max stops a step from overshooting: at 30.2 degrees with dt 0.02 the step of 0.5 would
  // give 29.7, so a minFOV of 30 is kept.
  if (Camera* zoom = zoomerCam.get(); zoom && zoom->fieldOfView > minFOV)
    zoom->fieldOfView = std::max(minFOV, zoom->fieldOfView - kZoomSpeed * dt);
  if (triggered_ && !startedAnim_) {
    const int which = Random::range(0, 2);
    if (Animator* a = anim_.get()) a->play(which == 0 ? greet1 : greet2);
    startedAnim_ = true;
  } else if (animatorIdle() && waitTimer_ > kAfterIdle) {
    // Armed once, as waitTimer_ is no longer above kAfterIdle from here on.
    waitTimer_ = kAfterIdle;
  }
  // Once waitTimer_ is negative the greeting has ended, so endGreeting runs once. A delay of 0.5
  // is then counted down in the field itself from the next frame; a delay of 0 activates the brain
  // in this one.
  if (waitTimer_ >= 0) {
    waitTimer_ -= dt;
    if (waitTimer_ >= 0) return;
    endGreeting();
    if (delayBeforeActivation >= kNoDelay) return;
  } else {
    delayBeforeActivation -= dt;
    if (delayBeforeActivation >= 0) return;
  }
  activate();
}

void MonsterGreet::endGreeting() {
  if (Camera* cam = playerCam_.get()) cam->gameObject().setActive(true);
  if (Camera* zoom = zoomerCam.get()) zoom->gameObject().setActive(false);
  // A player who died meanwhile keeps the game-over screen: no HUD, no input, no prompt over it.
  if (playerDead()) return;
  if (Transform* p = playerTr_.get()) p->setRotation(Quaternion::euler(0, playerEndRotationY, 0));
  if (UIManager* ui = UIManager::Instance()) ui->SetActiveAll(true);
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ShowMonsterInfo();
  setBlockInput(false);
}

void MonsterGreet::activate() {
  setEnabled(false);
  if (MonsterMind* mind = brain.get()) mind->setEnabled(true);
}

}  // namespace nw::game
