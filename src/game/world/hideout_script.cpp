#include "src/game/world/hideout_script.h"

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/level/ui_manager.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_movement.h"
#include "src/game/player/player_triggers.h"

namespace nw::game {

namespace {
std::vector<Ref<HideoutPoint>> pointsUnder(Transform* route) {
  std::vector<Ref<HideoutPoint>> points;
  if (!route) return points;
  for (int i = 0; i < route->childCount(); ++i)
    points.emplace_back(route->child(i)->getComponent<HideoutPoint>());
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

void playHideoutSound() {
  if (PlayerAudio* audio = PlayerAudio::Instance()) audio->PlayHideout();
}

void liftToHeight(const std::vector<Ref<HideoutPoint>>& points, float y) {
  if (points.empty()) return;
  if (HideoutPoint* last = points.back().get()) {
    Vec3 p = last->transform().position();
    last->transform().setPosition({p.x, y, p.z});
  }
}

Vec3 lastPosition(const std::vector<Ref<HideoutPoint>>& points) {
  HideoutPoint* last = points.empty() ? nullptr : points.back().get();
  return last ? last->transform().position() : Vec3{};
}
}  // namespace

void HideoutScript::awake() {
  inPoints = pointsUnder(routeIn.get());
  outPoints = pointsUnder(routeOut.get());
  if (routeOutAlt) outPointsAlt = pointsUnder(routeOutAlt.get());
}

void HideoutScript::StartHiding() {
  setUiActive(false);
  if (PlayerMovement* movement = PlayerMovement::Instance()) movement->ResetHeadTilt();
  playHideoutSound();
  player = findPlayer();
  Transform* p = player.get();
  if (!p) return;
  const Vec3 camera = cameraPosition(p->position());
  cameraOffset = p->position() - camera;
  if (NavAgent* agent = p->getComponent<NavAgent>()) agent->setEnabled(false);
  if (PlayerMovement* movement = p->getComponent<PlayerMovement>()) movement->setEnabled(false);
  if (PlayerTriggers* triggers = PlayerTriggers::Instance()) triggers->gameObject().setActive(false);
  liftToHeight(outPoints, camera.y);
  if (routeOutAlt) liftToHeight(outPointsAlt, camera.y);
  isHiding = true;
  step = 0;
  progress = 0;
  initStepPos = p->position();
  initStepRot = p->rotation();
}

void HideoutScript::StartRevealing() {
  DefineRouteOut();
  if (!player) player = findPlayer();
  Transform* p = player.get();
  if (p)
    if (NavObstacle* obstacle = p->getComponent<NavObstacle>()) obstacle->setEnabled(false);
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
