/*
 * Checks the monsters in two directions: from the roster to each candidate, then from each wake-up
 * volume back to the candidates it names. The first pass gathers the set of listed greetings,
 * which the second uses to tell roster candidates from strangers and to find those no volume
 * names. Walks are tried with the doors open for reach and shut for separation, so the shared
 * doorway state is switched before each kind of walk and left open at the end.
 */
#include "app/runner/check_roster.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/runner/check_queries.h"
#include "engine/nav/nav_mesh.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/monster/girl_greet_special.h"
#include "src/game/monster/monster_greet.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_vision.h"
#include "src/game/monster/monster_wake_up.h"
#include "src/game/monster/monsters_manager.h"
#include "src/game/player/player_movement.h"
#include "src/game/world/doors_manager.h"

namespace nw::runner {
namespace {

using game::MonsterGreet;

/// Most a monster's eyes may look away from its body's facing, degrees.
constexpr float kEyesAlongBody = 5.0f;

// Gives the nearest mesh point within kOnMesh (1.6 m), not `p` itself, so walks start and end on
// the mesh; empty when there is none.
std::optional<Vec3> onMesh(const Vec3& p) {
  if (auto hit = NavMesh::get().samplePosition(p, kOnMesh)) return hit->position;
  return std::nullopt;
}

void checkCandidate(const MonsterGreet& greet, int floor, const ReportFailure& fail) {
  const SceneObject& body = greet.gameObject();
  if (greet.enabled()) fail(&body, "the greeting starts switched on: it must wait for its wake-up volume");
  if (greet.shouldActivateBody && body.activeSelf())
    fail(&body, "the candidate shows only when woken (shouldActivateBody) but stands visible from the start");
  const game::MonsterMind* brain = greet.brain.get();
  // The brain must exist and share the greeting's object; the tests in the else branch rely on it
  // being non-null.
  if (!brain || &brain->gameObject() != &body) {
    fail(&body, "the greeting's brain is not the MonsterMind on its own object");
  } else {
    if (brain->enabled()) fail(&body, "the candidate's MonsterMind starts switched on");
    if (brain->myMainFloor != floor)
      fail(&body, "the candidate's brain patrols floor " + std::to_string(brain->myMainFloor) +
                      " but stands in the roster of floor " + std::to_string(floor));
    const float walk = game::PlayerMovement::kWalkSpeed;
    // Both bounds are strict: a patrol or chase at exactly walking speed fails, and so does NaN.
    if (!(brain->patrolSpeed < walk) || !(brain->chaseSpeed > walk))
      fail(&body, "the candidate must patrol slower and chase faster than the player walks (" +
                      std::to_string(walk) + " m/s)");
  }
  const Camera* closeUp = greet.zoomerCam.get();
  if (!closeUp) {
    fail(&body, "the greeting has no close-up camera (zoomerCam)");
  } else {
    if (closeUp->gameObject().activeSelf()) fail(&closeUp->gameObject(), "the close-up camera starts active");
    if (!closeUp->display || closeUp->gameObject().compareTag(Camera::kMainCameraTag))
      fail(&closeUp->gameObject(),
           "the close-up camera is not drawn while it is on (display) or is a main camera");
    // A minFOV equal to the camera's field of view passes, while zero fails.
    if (!(greet.minFOV > 0 && greet.minFOV <= closeUp->fieldOfView))
      fail(&body, "the greeting's minFOV does not lie between 0 and its close-up's field of view");
  }
  if (!onMesh(body.transform().position()))
    fail(&body, "the candidate does not stand on the navigation mesh");
  const game::MonsterVision* eyes = body.getComponentInChildren<game::MonsterVision>(true);
  if (!eyes) {
    fail(&body, "the candidate has no eyes (MonsterVision)");
  } else {
    Vec3 look = eyes->transform().forward(), ahead = body.transform().forward();
    // Dropping the height leaves only the heading, so eyes tilted up or down still pass.
    look.y = ahead.y = 0;
    const float cosine = dot(look.normalized(), ahead.normalized());
    // The cosine of 5 degrees is about 0.9962: eyes turned 3 degrees aside give 0.9986 and pass,
    // 10 degrees give 0.9848 and fail.
    if (!(cosine >= std::cos(kEyesAlongBody * 3.14159265f / 180.0f)))
      fail(&eyes->gameObject(), "the monster's eyes do not look along its body");
  }
}

void checkRoutePoints(game::MonsterMind& brain, const ReportFailure& fail) {
  // Fills the brain's own list, which is cleared again below so that the check leaves no points
  // behind in it.
  brain.GetAllRoutePoints(true);
  for (const Ref<Transform>& point : brain.allThePossibleRoutePoints)
    if (const Transform* t = point.get(); t && !onMesh(t->position()))
      fail(&t->gameObject(), "a route point of the monsters does not stand on the navigation mesh");
  brain.allThePossibleRoutePoints.clear();
}

}  // namespace

void checkRoster(const ReportFailure& fail) {
  World& world = World::get();
  game::MonstersManager* roster = game::MonstersManager::Instance();
  game::DoorsManager* doors = game::DoorsManager::Instance();
  if (!roster || !doors) {
    fail(nullptr, "the building has no MonstersManager: no monster is ever chosen");
    return;
  }
  std::set<const MonsterGreet*> listed;
  for (int floor = 2; floor >= 0; --floor) {
    const auto& candidates = roster->candidates(floor);
    // Only the minimum of two depends on the floor being in play; candidates listed on other
    // floors are checked all the same.
    const bool inPlay = game::MonstersManager::floorInPlay(floor, 3);
    if (inPlay && candidates.size() < 2)
      fail(nullptr, "MonstersManager: floor " + std::to_string(floor) +
                        " is in play and needs two candidates or more, it has " +
                        std::to_string(candidates.size()));
    for (const Ref<MonsterGreet>& ref : candidates) {
      const MonsterGreet* greet = ref.get();
      if (!greet) {
        fail(nullptr, "MonstersManager: floor " + std::to_string(floor) + " lists an empty candidate");
        continue;
      }
      // A repeat is reported but still goes through checkCandidate, since its second entry may
      // stand under another floor.
      if (!listed.insert(greet).second)
        fail(&greet->gameObject(), "the candidate is listed twice in the roster");
      checkCandidate(*greet, floor, fail);
    }
  }
  int nurses = 0;
  // Counted over the set, so a nurse listed twice counts once.
  for (const MonsterGreet* g : listed)
    if (const game::MonsterMind* b = g->brain.get(); b && b->iAmNurse) ++nurses;
  if (nurses != 1)
    fail(nullptr, "the building needs one nurse among its candidates, it has " + std::to_string(nurses));
  // One brain from the set supplies the route points for the whole roster.
  if (!listed.empty())
    if (game::MonsterMind* brain = (*listed.begin())->brain.get()) checkRoutePoints(*brain, fail);

  const SceneObject* player = world.findWithTag(game::tags::kPlayer);
  // Stays empty without a player or with one off the mesh; every wake-up volume then fails the
  // reach test below.
  const std::optional<Vec3> start = player ? onMesh(player->transform().position()) : std::nullopt;
  std::vector<game::MonsterWakeUp*> volumes;
  for (SceneObject* root : world.allRoots())
    root->getComponentsInChildren<game::MonsterWakeUp>(volumes, true);
  std::set<const MonsterGreet*> woken;
  for (game::MonsterWakeUp* v : volumes) {
    const SceneObject& o = v->gameObject();
    if (!o.compareTag(game::tags::kMonsterWakeUp) || !isTriggerVolume(o))
      fail(&o, "the wake-up volume is not a trigger volume tagged \"MonsterWakeUp\"");
    const std::optional<Vec3> at = onMesh(o.transform().position());
    // The doorways are set again for each volume, because the previous one left them shut.
    setDoorways(*doors, false);
    if (!at || !start || !walkable(*start, *at))
      fail(&o, "the wake-up volume cannot be reached from the player's start with every door open");
    int named = 0;
    // With the doors shut, a walk that still succeeds proves that no door separates the two ends.
    setDoorways(*doors, true);
    for (const Ref<game::Triggerable>& ref : v->correspondents) {
      const game::Triggerable* t = ref.get();
      // An empty reference casts to null and ends in the last branch, as does a MonsterGreet
      // outside the roster.
      if (const auto* greet = dynamic_cast<const MonsterGreet*>(t); greet && listed.count(greet)) {
        ++named;
        woken.insert(greet);
        const std::optional<Vec3> feet = onMesh(greet->transform().position());
        // Skipped when either end is off the mesh, which has been reported already.
        if (at && feet && !walkable(*feet, *at))
          fail(&greet->gameObject(), "a door stands between the candidate and its wake-up volume " +
                                         o.path() + ": a lock could shut the monster in");
      } else if (dynamic_cast<const game::GirlGreetSpecial*>(t)) {
        ++named;
      } else {
        fail(&o,
             "the wake-up volume names something that is neither a roster candidate nor a GirlGreetSpecial");
      }
    }
    // Also reported when the volume has entries but none of them was accepted.
    if (named == 0) fail(&o, "the wake-up volume names no candidate");
  }
  // Opens the doorways again, so later walks do not find them shut.
  setDoorways(*doors, false);
  for (const MonsterGreet* g : listed)
    if (!woken.count(g)) fail(&g->gameObject(), "no wake-up volume names the candidate: it never wakes");
}

}  // namespace nw::runner
