/*
 * Answers the visibility query with the cheap rejections first, casting a ray only when they all
 * pass.
 */
#include "src/game/monster/renderer_extensions.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/geometry_utility.h"
#include "engine/scene/scene_object.h"
#include "src/common/scene_tags.h"
#include "src/game/player/player_boosters.h"

namespace nw::game::RendererExtensions {

bool IsVisibleFrom(const Renderer* renderer, const Camera* camera) {
  if (!renderer || !camera) return false;
  if (!GeometryUtility::testPlanesAABB(camera->frustumPlanes(), renderer->bounds())) return false;
  if (const PlayerBoosters* boosters = PlayerBoosters::Instance(); boosters && boosters->invisible_on)
    return false;
  const Vec3 eye = camera->transform().position();
  // Aims at the renderer's origin, not its box: a head partly in view counts as unseen while that
  // one point is covered.
  const Vec3 direction = renderer->transform().position() - eye;
  const auto hit = Physics::raycast(eye, direction);
  // The nearest collider decides, so a wall in front of the head gives false.
  return hit && hit->collider && hit->collider->gameObject().compareTag(tags::kPlayerHead);
}

}  // namespace nw::game::RendererExtensions
