/*
 * Runs two independent passes over the subtree of the object tagged as the player: one follows
 * what a sight ray would aim at and hit, the other looks at the booster timers. Both only read the
 * scene and hand each finding to the callback. The sight pass goes from tagged object to collider
 * to aim point and stops where the next step would have nothing to work on. It reads attached
 * bodies and world boxes, so the physics transforms are synced before it.
 */
#include "app/runner/check_player.h"

#include "engine/core/text_format.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/common/settings_keys.h"
#include "src/game/player/player_boosters.h"
#include "src/game/player/player_movement.h"

namespace nw::runner {
namespace {

// Walks up the parents starting at `o` itself, so an object counts as within itself.
bool within(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

/// Whether a sight ray (every layer but the ignore-ray-cast one) can meet the collider.
bool raysMeet(const Collider& c) {
  // A trigger box counts only while physics queries are set to hit triggers.
  return c.isActiveAndEnabled() &&
         (Physics::layerBit(c.gameObject().layer()) & Physics::kDefaultRaycastLayers) &&
         (!c.isTrigger || Physics::queriesHitTriggers);
}

/// The first enabled solid collider on `o`.
const Collider* solidCollider(const SceneObject& o) {
  // Looks at the object's own colliders, not its children's; null when each is disabled or a
  // trigger.
  for (const Collider* c : o.getComponents<Collider>())
    if (c->isActiveAndEnabled() && !c->isTrigger) return c;
  return nullptr;
}

void checkSight(const SceneObject& player, const ReportFailure& fail) {
  const SceneObject* target = World::get().findWithTag(game::tags::kPlayerHead);
  // The tag lookup spans the whole world, so a tagged object outside the player is turned down
  // here.
  if (!target || !within(*target, player)) {
    fail(&player, "the player has no object tagged \"PlayerHead\" for a monster's sight ray to hit");
    return;
  }
  const auto* movement = player.getComponentInChildren<game::PlayerMovement>();
  // Stays null without a PlayerMovement or with its head unset; the comparison below is then
  // skipped.
  const Transform* head = movement ? movement->head.get() : nullptr;
  if (head && &head->gameObject() == target)
    fail(target,
         "the object tagged \"PlayerHead\" is PlayerMovement's head itself: Die() switches it off, and the "
         "view "
         "with it, instead of letting the head fall");
  if (!(Physics::layerBit(target->layer()) & Physics::kDefaultRaycastLayers))
    fail(target, "the object tagged \"PlayerHead\" is on layer " + std::to_string(target->layer()) +
                     ", which sight rays do not see");
  const Collider* box = solidCollider(*target);
  if (!box) {
    fail(target, "the object tagged \"PlayerHead\" has no enabled solid (non-trigger) collider");
    return;
  }
  if (!box->attachedRigidbody())
    fail(target,
         "the collider tagged \"PlayerHead\" has no rigid body on it or above it, so it stays where the "
         "player "
         "started");

  const Renderer* first = player.getComponentInChildren<Renderer>();
  if (!first) {
    fail(&player, "the player has no renderer: a monster's sight aims at the first one under the player");
    return;
  }
  // The aim is the renderer's transform origin, not the centre of its bounds.
  const Vec3 aim = first->transform().position();
  if (!box->worldBox().contains(aim))
    fail(&first->gameObject(),
         "the player's first renderer, which a monster's sight aims at, has its origin outside the collider "
         "tagged \"PlayerHead\"");
  // Only `box` itself is skipped: a second collider on the tagged object is still tested.
  for (const Collider* c : player.getComponentsInChildren<Collider>())
    if (c != box && raysMeet(*c) && c->worldBox().contains(aim))
      fail(&c->gameObject(),
           "this collider of the player encloses the point a monster's sight aims at, so the sight ray stops "
           "at it before the head (a trigger box belongs on the ignore-ray-cast layer)");
}

void checkBoosters(const SceneObject& player, const ReportFailure& fail) {
  auto* boosters = player.getComponentInChildren<game::PlayerBoosters>();
  if (!boosters) {
    fail(&player, "the player has no PlayerBoosters");
    return;
  }
  for (int i = 0; i < 4; ++i) {
    const float seconds = *boosters->kind(i).timerMax;
    // Written as a negation so that NaN fails along with zero and negative durations.
    if (!(seconds > 0))
      fail(&boosters->gameObject(), std::string(game::keys::kBoosters[i]) + "_timer_max is " +
                                        formatFloat(seconds) +
                                        ": the booster would run for the rest of the level without ending");
  }
}

}  // namespace

void checkPlayer(const ReportFailure& fail) {
  const SceneObject* player = World::get().findWithTag(game::tags::kPlayer);
  if (!player) return;
  // Colliders find the rigid body they move with at the physics world's next step; the check looks at the
  // world as that first step leaves it.
  Physics::syncTransforms();
  checkSight(*player, fail);
  checkBoosters(*player, fail);
}

}  // namespace nw::runner
