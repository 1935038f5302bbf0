/*
 * Carries the player into a hideout and out again along waypoints, while the normal controls are
 * switched off. StartHiding prepares the trip, update() advances it through followPath, and
 * StopHiding seats the player; StartRevealing and StopRevealing do the same for the way out. Both
 * trips share `step`, `progress` and the start pose, so one must end before the other begins. The
 * camera offset measured in StartHiding is used for the way out as well, and the agent, movement
 * and triggers stay off until StopRevealing.
 */
#include "src/game/world/hideout_script.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/level/ui_manager.h"
#include "src/game/player/mouse_look.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_movement.h"
#include "src/game/player/player_triggers.h"

namespace nw::game {

namespace {
// A step is over this close to its end; the next one starts from wherever the player then is.
constexpr float kStepDone = 0.999f;

// A child without a waypoint is no step of the path.
std::vector<Ref<HideoutPoint>> pointsUnder(Transform* route) {
  std::vector<Ref<HideoutPoint>> points;
  if (!route) return points;
  // Child order in the scene is the order of travel; deeper descendants are not searched.
  for (int i = 0; i < route->childCount(); ++i)
    if (HideoutPoint* p = route->child(i)->getComponent<HideoutPoint>()) points.emplace_back(p);
  return points;
}

Transform* findPlayer() {
  SceneObject* o = World::get().findWithTag(tags::kPlayer);
  return o ? &o->transform() : nullptr;
}

Vec3 cameraPosition(const Vec3& fallback) {
  Camera* cam = Camera::main();
  return cam ? cam->transform().position() : fallback;
}

void setUiActive(bool state) {
  if (UIManager* ui = UIManager::Instance()) ui->SetActiveAll(state);
}

void show(const Ref<SceneObject>& o, bool state) {
  if (SceneObject* obj = o.get()) obj->setActive(state);
}

void playHideoutSound() {
  if (PlayerAudio* audio = PlayerAudio::Instance()) audio->PlayHideout();
}

template <typename T>
void enableOn(Transform* body, bool state) {
  if (!body) return;
  if (T* c = body->getComponent<T>()) c->setEnabled(state);
}

void setTriggersActive(bool state) {
  if (PlayerTriggers* triggers = PlayerTriggers::Instance()) triggers->gameObject().setActive(state);
}

// Raises the last exit point to the camera's height at the start of hiding, keeping x and z. As
// followPath adds the camera offset, the body ends at its old height: with the body at 1 and the
// camera at 2.6, the offset is -1.6 and 2.6 - 1.6 gives 1 again.
void liftToHeight(const std::vector<Ref<HideoutPoint>>& points, float y) {
  if (points.empty()) return;
  if (HideoutPoint* last = points.back().get()) {
    const Vec3 p = last->transform().position();
    last->transform().setPosition({p.x, y, p.z});
  }
}

/// The seated player's turn held within `limit` degrees of where the seat faces; a negative limit lets go.
void holdTurn(Transform* body, const std::vector<Ref<HideoutPoint>>& seat, float limit) {
  MouseLook* look = body ? body->getComponent<MouseLook>() : nullptr;
  if (!look) return;
  HideoutPoint* last = seat.empty() ? nullptr : seat.back().get();
  if (limit >= 0 && last)
    look->HoldTurn(last->transform().rotation().eulerAngles().y, limit);
  else
    look->ReleaseTurn();
}

Vec3 lastPosition(const std::vector<Ref<HideoutPoint>>& points) {
  HideoutPoint* last = points.empty() ? nullptr : points.back().get();
  return last ? last->transform().position() : Vec3{};
}

/// Where a leaf turns to on this step: open about its vertical axis, or back to rest.
Quaternion leafTarget(const HideoutPoint& p) {
  // Rest is the identity local rotation, so a leaf must be modelled closed at zero. With a limit
  // of 90 and isPositiveTurn false, the opening target is a yaw of -90.
  if (!p.isOpening) return Quaternion::identity();
  return Quaternion::euler(0, p.isPositiveTurn ? p.limitOpenRotation : -p.limitOpenRotation, 0);
}
}  // namespace

void HideoutScript::awake() {
  inPoints = pointsUnder(routeIn.get());
  outPoints = pointsUnder(routeOut.get());
  if (routeOutAlt) outPointsAlt = pointsUnder(routeOutAlt.get());
}

void HideoutScript::update() {
  if (isHiding && followPath(inPoints)) StopHiding();
  if (isRevealing && followPath(finalOutPoints)) StopRevealing();
}

// Advances the trip by one frame and returns true once the last step is done. An empty path is
// finished at once; without a player it never finishes.
bool HideoutScript::followPath(const std::vector<Ref<HideoutPoint>>& path) {
  Transform* body = player.get();
  if (!body) return false;
  if (step >= static_cast<int>(path.size())) return true;
  HideoutPoint* p = path[static_cast<size_t>(step)].get();
  if (p) {
    // A waypoint without travel time is reached in the first frame in which game time moves; while the
    // game is frozen nothing moves (and 0/0 never reaches the player's position).
    const float dt = Time::deltaTime();
    // With timeToPos 0.5 and frames of 0.1 s, each frame adds 0.2 and the step takes five frames.
    progress += p->timeToPos > 0 ? dt / p->timeToPos : (dt > 0 ? 1.0f : 0.0f);
    progress = std::min(progress, 1.0f);

    const Transform& target = p->transform();
    body->setPosition(lerp(initStepPos, target.position() + cameraOffset, progress));
    body->setRotation(nlerp(initStepRot, target.rotation(), progress));
    // The blend starts from the leaf's current rotation, not a stored one, so the leaf runs ahead
    // of the body's progress and settles on its target as progress reaches 1.
    if (p->hasCorrespondingDoor)
      if (Transform* leaf = p->correspondingDoor.get())
        leaf->setLocalRotation(nlerp(leaf->localRotation(), leafTarget(*p), progress));
  } else {
    progress = 1;  // the waypoint was destroyed: nothing to travel to
  }
  if (progress < kStepDone) return false;
  ++step;
  progress = 0;
  if (step >= static_cast<int>(path.size())) return true;
  // The next step blends from the pose reached here; time left over from the finished step is
  // dropped.
  initStepPos = body->position();
  initStepRot = body->rotation();
  return false;
}

void HideoutScript::StartHiding() {
  setUiActive(false);
  if (PlayerMovement* movement = PlayerMovement::Instance()) movement->ResetHeadTilt();
  playHideoutSound();
  player = findPlayer();
  Transform* p = player.get();
  if (!p) return;
  const Vec3 camera = cameraPosition(p->position());
  // Vector from camera to body. Adding it to a waypoint puts the camera, rather than the body's
  // origin, on that point.
  cameraOffset = p->position() - camera;
  // From now on followPath writes the body's position and rotation directly, so the components
  // that normally move the player are off.
  enableOn<NavAgent>(p, false);
  enableOn<PlayerMovement>(p, false);
  setTriggersActive(false);
  liftToHeight(outPoints, camera.y);
  if (routeOutAlt) liftToHeight(outPointsAlt, camera.y);
  isHiding = true;
  step = 0;
  progress = 0;
  initStepPos = p->position();
  initStepRot = p->rotation();
}

void HideoutScript::StopHiding() {
  enableOn<NavObstacle>(player.get(), true);
  if (UIManager* ui = UIManager::Instance()) {
    ui->SetActiveAll(true);
    // These two follow SetActiveAll(true) so that they have the last word: the seated player gets
    // the reveal button instead of the movement controls.
    show(ui->mobileControl, false);
    show(ui->revealBtn, true);
  }
  holdTurn(player.get(), inPoints, seatedTurnLimit);
  isHiding = false;
}

void HideoutScript::StartRevealing() {
  // The route is fixed before the trip starts, from where the seated player is looking now.
  DefineRouteOut();
  if (!player) player = findPlayer();
  Transform* p = player.get();
  // The negative limit releases the turn hold set in StopHiding.
  holdTurn(p, inPoints, -1);
  // The obstacle is on only while the player sits; it goes off here, before StopRevealing enables
  // the agent again.
  enableOn<NavObstacle>(p, false);
  setUiActive(false);
  playHideoutSound();
  isRevealing = true;
  step = 0;
  progress = 0;
  if (p) {
    initStepPos = p->position();
    initStepRot = p->rotation();
  }
}

void HideoutScript::StopRevealing() {
  setUiActive(true);
  isRevealing = false;
  Transform* p = player.get();
  enableOn<NavAgent>(p, true);
  enableOn<PlayerMovement>(p, true);
  setTriggersActive(true);
}

// Picks the exit whose end lies farther along the view direction. With the camera at the origin
// facing +z and ends at z = 3 and z = -2, a is 3 and b is -2, so the main route wins; a tie goes
// to the alternative. Distance counts as well as angle, because the offsets are not normalised.
void HideoutScript::DefineRouteOut() {
  if (!routeOutAlt) {
    finalOutPoints = outPoints;
    return;
  }
  Camera* cam = Camera::main();
  const Vec3 camera = cam ? cam->transform().position() : Vec3{};
  const Vec3 f = cam ? cam->transform().forward().normalized() : Vec3::forward();
  const float a = dot(f, lastPosition(outPoints) - camera);
  const float b = dot(f, lastPosition(outPointsAlt) - camera);
  finalOutPoints = a > b ? outPoints : outPointsAlt;
}

}  // namespace nw::game
