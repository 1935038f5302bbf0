/*
 * Each frame update() turns the joystick into a movement for the agent, and lateUpdate() adds that
 * movement's length to tiltParam, from which it works out the head's sway and when a footstep is
 * due. The bob follows distance, not time, so it quickens with the speed booster. Die() switches
 * the controls off and hands the head to physics before it tells the game manager.
 */
#include "src/game/player/player_movement.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "src/common/instance.h"
#include "src/common/scene_tags.h"
#include "src/game/comfort/comfort_settings.h"
#include "src/game/level/event_log.h"
#include "src/game/level/game_manager.h"
#include "src/game/player/mouse_look.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_boosters.h"
#include "src/game/player/player_triggers.h"

namespace nw::game {

PlayerMovement* PlayerMovement::Instance() { return Singleton<PlayerMovement>::get(); }

void PlayerMovement::awake() {
  m_Agent = getComponent<NavAgent>();
  if (Transform* h = head.get()) initHeadPosition = h->localPosition();
}

void PlayerMovement::update() {
  if (blockInput) {
    speed = 0;
    return;
  }
  m_Input = {Input::getAxis("Horizontal"), Input::getAxis("Vertical")};
  // Both axes at full give a length of about 1.41, which would make diagonal walking that much
  // faster. Shorter inputs keep their length, so a half-pushed stick walks at half speed.
  if (m_Input.sqrMagnitude() > 1) m_Input = m_Input.normalized();

  speed = m_Input.magnitude() * kWalkSpeed * Time::deltaTime();
  PlayerBoosters* boosters = PlayerBoosters::Instance();
  if (boosters && boosters->speedUp_on) speed *= 2;

  const Transform& body = transform();
  const Vec3 direction = (body.forward() * m_Input.y + body.right() * m_Input.x).normalized();
  const Vec3 movement{direction.x * speed, direction.y, direction.z * speed};
  tiltSpeed = movement.magnitude();
  if (NavAgent* agent = m_Agent.get()) agent->move(movement);
}

void PlayerMovement::lateUpdate() {
  if (blockInput) return;
  const float P = tiltPeriod, X = maxTiltX, Y = maxTiltY;
  tiltParam += tiltSpeed;
  const float t = tiltParam;
  // The first stride eases from rest to a sway of -X and a height of -Y at t = P, the very values
  // with which the formulas below begin.
  if (t <= P) {
    const float r = t / P;
    curTiltX = -X * r * r;
    curTiltY = -Y * r * r;
  } else {
    const int n = static_cast<int>(std::ceil(t / P));
    if (n != prevStepN) {
      prevStepN = n;
      // On level ground the two lengths are equal; a frozen frame (no step length) makes no noise.
      if (PlayerAudio* audio = PlayerAudio::Instance())
        audio->PlayFootStep(speed > 0 ? tiltSpeed / speed : 0.0f);
    }
    // With P = 1 and maxima of 0.05, t = 1.5 gives n = 2, d = -0.5 and m = 0, so the sway is 0.05
    // - 0.1 * 0.25 = 0.025 and the height 0. At t = 2 they are 0.05 and -0.05, and stride 3 starts
    // from the same values, so the head does not jump.
    const float d = t - static_cast<float>(n) * P;
    if (n % 2 != 0) {
      curTiltX = 2 * X * d * d / (P * P) - X;
    } else {
      curTiltX = X - 2 * X * d * d / (P * P);
    }
    const float m = t - (static_cast<float>(n) - 0.5f) * P;
    curTiltY = -4 * Y * m * m / (P * P);
  }
  // The player's head-bob setting scales only what the head shows; the strides and footsteps above stay.
  const float shown = ComfortSettings::headBobScale();
  if (Transform* h = head.get())
    h->setLocalPosition(initHeadPosition + Vec3{curTiltX * shown, curTiltY * shown, 0});
}

void PlayerMovement::ResetHeadTilt() {
  tiltParam = 0;
  if (Transform* h = head.get()) h->setLocalPosition(initHeadPosition);
}

void PlayerMovement::Die() {
  dead_ = true;
  EventLog::record(GameEventKind::Died, 0, transform().position());
  if (PlayerTriggers* triggers = PlayerTriggers::Instance()) triggers->gameObject().setActive(false);

  if (MouseLook* look = getComponent<MouseLook>()) look->setEnabled(false);
  if (NavAgent* agent = m_Agent.get()) agent->setEnabled(false);
  // With this component off, lateUpdate() no longer sets the head's position, which would work
  // against the fall started below.
  setEnabled(false);

  if (SceneObject* view = World::get().findWithTag(tags::kPlayerHead)) view->setActive(false);

  if (Transform* h = head.get()) {
    for (BoxCollider* box : h->gameObject().getComponentsInChildren<BoxCollider>(true)) box->setEnabled(true);
    if (Rigidbody* body = h->getComponent<Rigidbody>()) {
      body->isKinematic = false;
      body->useGravity = true;
    }
  }

  if (PlayerAudio* audio = PlayerAudio::Instance()) audio->PlayGameOver();
  if (GameManager* gm = GameManager::Instance()) gm->GameOver();
}

}  // namespace nw::game
