#include "app/runner/autoplay_player.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "src/common/scene_tags.h"
#include "src/game/level/game_manager.h"
#include "src/game/monster/monster_greet.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/player/player_movement.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/hideout_manager.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"
#include "src/game/world/minimap_manager.h"

namespace nw::runner {

namespace {

/// Monsters are seen this far, and heard (their steps, through walls) this far on the same floor, m.
constexpr float kSight = 25.0f;
constexpr float kHearing = 12.0f;
/// A monster seen this near sends the player to hide or out of its sight, m.
constexpr float kHideWithin = 6.0f;
/// Heard, not seen, this near (through a wall, round a corner) it is a danger all the same, m.
constexpr float kHeardTooNear = 3.5f;
/// Every step is loud, and an awake monster hears one as far as its hearing reaches (he knows how far each
/// one hears, as a player who has met it does): within that and this much more he stands still unless it
/// comes for him, m.
constexpr float kEarshotMargin = 0.5f;
/// An awake monster nearer than its earshot and this much more, he goes and hides before it comes within
/// earshot, m.
constexpr float kKeepAwayMargin = 3.5f;
/// As near, m, for one not walking his way whose earshot his way only passes: it may well walk off first.
constexpr float kPassingMargin = 2.0f;
/// A place out of a monster's sight that he waits at lies at least this much beyond its earshot from it (when
/// he chooses it, or in a chase when he gets there), m.
constexpr float kBeyondEarshot = 1.0f;
/// A monster walks his way when he stands within this cosine of its gaze.
constexpr float kComingWithin = 0.7f;
/// A monster facing him in plain sight this near sees him too, m.
constexpr float kFacedWithin = 20.0f;
/// An awake monster seen or heard is kept in mind this long: he keeps his ways clear of it, s.
constexpr float kRememberMonster = 15.0f;
/// Not seen or heard for this long, a monster's last place no longer closes his ways, s.
constexpr float kClearAfter = 4.0f;
/// His walking speed, m/s; a monster running at him along a straight line catches him this near, m.
constexpr float kWalkSpeed = 4.0f;
constexpr float kCaughtWithin = 1.5f;
/// The longest run to a hideout he tries, m.
constexpr float kLongestRun = 25.0f;
/// A place's exposure counts the standing points this near that see it; each costs as much as this many
/// metres more of the way there. Doors open and shut, so it is worked out again after kExposureKept s.
constexpr float kExposedWithin = 10.0f;
constexpr float kExposureCost = 0.5f;
constexpr float kExposureKept = 5.0f;
/// The longest way to a place out of sight he takes, m; chased with nowhere nearer, he runs as far as
/// kLongestFlight, up or down the stairs too.
constexpr float kLongestCover = 10.0f;
constexpr float kLongestFlight = 18.0f;
/// Stood out of sight and nothing coming for this long, he goes on, s.
constexpr float kSafeToGoOn = 2.5f;
/// Walking and not moving this long he is stuck, s; he steps back and aside for kBackOff s, up to
/// kStuckTries times before giving the target up.
constexpr float kStuck = 0.6f;
constexpr float kBackOff = 0.6f;
constexpr int kStuckTries = 4;
/// A corner of his way counts as reached this near, m. Any further and he cuts it: at the top of a flight,
/// turning for the next corner before the one by a rail's end, he slid along the rail away from it, turned
/// back to it, and stood turning between the two for the rest of the night.
constexpr float kCornerReached = 0.1f;
/// The building's footprint, m.
const Vec3 kBuildingSize{34, 0, 16};
/// Quiet for this long in a hideout, the player comes out, s.
constexpr float kQuietToLeave = 3.0f;
/// Sitting longer than this is asking to be found, s (the game's own death text warns of it).
constexpr float kLongestSit = 10.0f;
/// No walkable place lies further than this from a spot of his map of places to look into, m.
constexpr float kSpotSpacing = 4.5f;
/// Keys each floor in play holds for the player: the one that opens its inner door, the card for its exit.
constexpr int kKeysPerFloor = 2;
/// Keys are seen within this, m.
constexpr float kKeySight = 9.0f;
/// His ways keep this much further than its earshot from where an awake monster was last seen or heard, m.
constexpr float kKeepClearMargin = 0.5f;
/// A room seen already, or one whose way a monster was near, comes before one never seen with a clear way
/// only if this much nearer by the way, m.
constexpr float kLookAgainCost = 30.0f;
/// A door's leaves open into its room (its local -z): he shuts one behind him once this far past its plane
/// on the corridor's side, or clear of the leaves' sweep on the room's; a monster nearer the doorway than
/// kTooNearToShut would be through before the leaf closes, m.
constexpr float kPastLeaf = 0.5f;
constexpr float kClearOfSweep = 1.15f;
constexpr float kTooNearToShut = 1.5f;

/// Where he stands to shut a door on a monster: this far inside the room, past the leaves' sweep and still
/// within reach of the door's button, m.
constexpr float kShutFrom = 1.35f;
/// Whether he stands clear of a door's leaves as they shut, `side` metres from its plane (+ the corridor).
bool clearOfLeaves(float side) { return side > kPastLeaf || side < -kClearOfSweep; }
/// A tapped door not on its way open this long after is locked (its message shows at once); at one whose
/// button does not show he steps back and comes again (kReachTries times), then gives it kOutOfReach
/// before he counts it locked too, s.
constexpr float kLockedShows = 0.25f;
constexpr float kOutOfReach = 1.6f;
/// Steps back out of a door's volume and in again, when its button does not show, before he gives it up.
constexpr int kReachTries = 2;
/// Opening a door on the way takes him this long, s.
constexpr float kDoorDelay = 1.0f;
/// How far along a way he looks for a monster in it: further on it will have walked elsewhere, m.
constexpr float kLookAhead = 10.0f;
/// As far as any way goes, m.
constexpr float kWholeWay = 1e9f;

float yawTowards(const Vec3& from, const Vec3& to) {
  return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / 3.14159265f;
}

float angleBetween(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

bool shown(const char* name) {
  SceneObject* o = World::get().find(name);
  return o && o->activeInHierarchy();
}

/// Whether nothing solid stands between the eyes and `point`.
bool inSight(const Vec3& eyes, const Vec3& point, const SceneObject* target) {
  const Vec3 dir = point - eyes;
  const float len = dir.magnitude();
  if (len < 0.01f) return true;
  const auto hit = Physics::raycast(eyes, dir * (1.0f / len), len);
  if (!hit) return true;
  if (hit->distance >= len - 0.3f) return true;
  if (!target) return false;
  for (const SceneObject* o = &hit->collider->gameObject(); o; o = o->parent())
    if (o == target) return true;
  return false;
}

std::vector<game::DoorScript*> doorsInPlay(int level) {
  std::vector<game::DoorScript*> doors;
  const game::DoorsManager* m = game::DoorsManager::Instance();
  if (!m) return doors;
  for (const auto* floor : {&m->doors2, &m->doors1, &m->doors0}) {
    if (level <= 0) break;
    for (const Ref<game::DoorScript>& d : *floor)
      if (game::DoorScript* door = d.get()) doors.push_back(door);
    --level;
  }
  return doors;
}

/// Whether `at` stands in a doorway, where a shut leaf would stand in his way.
bool inDoorway(const Vec3& at, int level) {
  for (const game::DoorScript* door : doorsInPlay(level)) {
    const Vec3 d = door->transform().position();
    if (std::fabs(d.y - at.y) < 2.0f && std::hypot(d.x - at.x, d.z - at.z) < 1.3f) return true;
  }
  return false;
}

}  // namespace

void AutoplayPlayer::release() {
  stopWalking();
  dropFinger();
}

void AutoplayPlayer::stopWalking() {
  Input::setAxisOverride("Vertical", 0);
  Input::setAxisOverride("Horizontal", 0);
}

void AutoplayPlayer::dropFinger() {
  if (fingerDown_) Input::endTouch(kLookFinger, fingerAt_);
  fingerDown_ = false;
}

bool AutoplayPlayer::tap(const char* button) {
  if (!shown(button)) return false;
  return UI::tapButtonOn(button).result == TapResult::Clicked;
}

void AutoplayPlayer::learn() {
  const game::GameManager* gm = game::GameManager::Instance();
  if (!gm) return;
  if (!ready_) {
    SceneObject* p = World::get().findWithTag(game::tags::kPlayer);
    if (!p) return;
    player_ = &p->transform();
    if (SceneObject* head = World::get().findWithTag(game::tags::kPlayerHead)) head_ = &head->transform();
    // The map: a spot on each side of every door of the floors in play.
    for (game::DoorScript* door : doorsInPlay(gm->gameLevel)) {
      const Transform& t = door->transform();
      const Vec3 forward = t.forward();
      for (float side : {-2.5f, 2.5f}) rooms_.push_back({t.position() + forward * side});
    }
    // Where he can stand: the walkable floor of every storey, a point a metre.
    for (float floorY : {0.05f, 3.05f, 6.05f})
      for (float x = 0.5f; x < kBuildingSize.x; x += 1.0f)
        for (float z = 0.5f; z < kBuildingSize.z; z += 1.0f)
          if (const auto hit = NavMesh::get().samplePosition({x, floorY, z}, 0.45f);
              hit && std::fabs(hit->position.y - floorY) < 0.4f && !inDoorway(hit->position, gm->gameLevel)) {
            standings_.push_back(hit->position);
            if (static_cast<int>(x) % 2 == 0 && static_cast<int>(z) % 2 == 0)
              viewers_.push_back(hit->position);
          }
    // And a spot wherever the floor lies further than kSpotSpacing from every spot: rooms entered through an
    // opening rather than a door of their own, and the far ends of large ones.
    for (const Vec3& at : standings_) {
      const bool covered = std::any_of(rooms_.begin(), rooms_.end(), [&](const Spot& s) {
        return std::fabs(s.at.y - at.y) < 1.5f && distance(s.at, at) < kSpotSpacing;
      });
      if (!covered) rooms_.push_back({at});
    }
    lastAt_ = player_->position();
    ready_ = true;
  }
  const Transform* p = player_.get();
  if (!p) return;
  const Vec3 eyes = head_ ? head_->position() : p->position() + Vec3{0, 1.6f, 0};
  for (Spot& s : rooms_) {
    if (s.visited) continue;
    const Vec3 d = s.at - p->position();
    // Right above or below him with no way there (the floor's way ends here): as good as seen.
    if (d.magnitude() < 1.5f || (std::hypot(d.x, d.z) < 0.5f && distance(s.at, target_) < 0.1f))
      s.visited = s.seen = true;
  }
  // Keys in plain sight, and the keys in his hand.
  if (const game::KeysManager* keys = game::KeysManager::Instance()) {
    keysTaken_ = 0;
    for (const auto* floor : {&keys->keys2, &keys->keys1, &keys->keys0}) {
      for (const Ref<game::KeyScript>& k : *floor) {
        game::KeyScript* key = k.get();
        if (key && key->isPickedUp()) ++keysTaken_;
        if (!key || !key->gameObject().activeInHierarchy() || key->isPickedUp()) continue;
        if (std::find(seenKeys_.begin(), seenKeys_.end(), k) != seenKeys_.end()) continue;
        const Vec3 at = key->transform().position();
        if (distance(at, eyes) < kKeySight && std::fabs(at.y - p->position().y) < 2.5f &&
            inSight(eyes, at + Vec3{0, 0.2f, 0}, &key->gameObject()))
          seenKeys_.push_back(k);
      }
    }
  }
}

AutoplayPlayer::Threat AutoplayPlayer::perceive() {
  Threat threat;
  const Transform* p = player_.get();
  if (!p) return threat;
  const Vec3 eyes = head_ ? head_->position() : p->position();
  for (SceneObject* root : World::get().allRoots()) {
    for (game::MonsterMind* m : root->getComponentsInChildren<game::MonsterMind>()) {
      if (!m->gameObject().activeInHierarchy()) continue;
      // A monster standing still with its brain off is part of the room until its greeting: from then
      // on it comes for the player a moment after, wherever he stands.
      const game::MonsterGreet* greet = m->gameObject().getComponent<game::MonsterGreet>();
      const bool greeting = greet && greet->enabled();
      if (!m->enabled() && !greeting) continue;
      const Vec3 at = m->transform().position();
      const float d = distance(at, p->position());
      const bool sameFloor = std::fabs(at.y - p->position().y) < 2.5f;
      const bool heard = m->enabled() && sameFloor && d < kHearing;
      const bool seen = d < kSight && inSight(eyes, at + Vec3{0, 1.4f, 0}, &m->gameObject());
      if (!heard && !seen) continue;
      remember(m, at, m->noticeSoundDistance + kEarshotMargin);
      // Facing him: he stands in front of it, where its eyes look.
      const Vec3 forward = m->transform().forward();
      Vec3 toPlayer = p->position() - at;
      toPlayer.y = 0;
      const float len = toPlayer.magnitude();
      const bool facing = len > 0.01f && dot(forward, toPlayer * (1.0f / len)) > 0.5f;
      // A chasing monster runs at him: plain to see or to hear.
      // Heard behind a wall it is a danger only close by; seen, nearer or when it looks his way.
      const bool danger = (m->enabled() && m->isChasingPlayer) || (greeting && d < kFacedWithin) ||
                          (seen && (d < kHideWithin || (facing && d < kFacedWithin))) || d < kHeardTooNear;
      // A greeting monster starts a moment after its greeting ends.
      const float startsIn = greeting ? std::max(0.0f, greet->delayBeforeActivation) : 0.0f;
      if (d < threat.distance || (danger && !threat.danger)) {
        if (threat.danger && !danger) continue;
        threat.known = true;
        threat.danger = danger;
        threat.chasing = (m->enabled() && m->isChasingPlayer) || greeting;
        threat.seen = seen;
        threat.distance = d;
        threat.at = at;
        threat.earshot = m->noticeSoundDistance + kEarshotMargin;
        threat.chaseSpeed = m->chaseSpeed;
        threat.startsIn = startsIn;
        threat.coming = len > 0.01f && dot(forward, toPlayer * (1.0f / len)) > kComingWithin;
      }
    }
  }
  if (threat.known) {
    lastEarshot_ = threat.earshot;
    lastChaseSpeed_ = threat.chaseSpeed;
    lastStartsIn_ = threat.startsIn;
    sinceMonster_ = 0;
  }
  return threat;
}

void AutoplayPlayer::remember(game::MonsterMind* mind, const Vec3& at, float earshot) {
  for (Remembered& r : remembered_)
    if (r.mind.get() == mind) {
      r = {r.mind, at, earshot, 0};
      return;
    }
  remembered_.push_back({mind, at, earshot, 0});
}

bool AutoplayPlayer::passesMonster(const std::vector<Vec3>& corners, float margin, float ahead,
                                   bool beyondEarshot) const {
  if (corners.empty()) return false;
  const Transform* p = player_.get();
  for (const Remembered& r : remembered_) {
    if (r.since > kRememberMonster) continue;
    const float near = beyondEarshot ? r.earshot + margin : margin;
    Vec3 from = p ? p->position() : corners.front();
    float walked = 0;
    for (const Vec3& to : corners) {
      // The nearest point of this leg (as far as `ahead` reaches) to the monster.
      Vec3 leg = to - from;
      const float length = leg.magnitude();
      if (walked + length > ahead && length > 1e-3f) leg = leg * ((ahead - walked) / length);
      const float len2 = dot(leg, leg);
      const float t = len2 > 1e-6f ? std::clamp(dot(r.at - from, leg) / len2, 0.0f, 1.0f) : 0.0f;
      const Vec3 closest = from + leg * t;
      if (std::fabs(closest.y - r.at.y) < 2.5f && distance(closest, r.at) < near) return true;
      walked += length;
      if (walked >= ahead) break;
      from = to;
    }
  }
  return false;
}

bool AutoplayPlayer::outruns(const std::vector<Vec3>& corners, const Vec3& monster, size_t doorAt,
                             float endGap) const {
  const Transform* p = player_.get();
  if (!p) return true;
  Vec3 at = p->position();
  Vec3 m = monster;
  constexpr float kTick = 0.1f;
  // How far it runs in the next `seconds`: a greeting monster stands till its greeting is over.
  float when = 0;
  auto runs = [&](float seconds) {
    const float from = std::max(when, lastStartsIn_);
    when += seconds;
    return lastChaseSpeed_ * std::max(0.0f, when - from);
  };
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec3& to = corners[i];
    if (doorAt != SIZE_MAX && i == doorAt + 1) {
      // It runs on while he opens the door.
      const Vec3 chase = at - m;
      const float gap = chase.magnitude();
      const float run = runs(kDoorDelay);
      if (gap < kCaughtWithin + run) return false;
      m = m + chase * (run / gap);
    }
    for (;;) {
      const Vec3 leg = to - at;
      const float left = leg.magnitude();
      if (left < 1e-3f) break;
      const float step = std::min(left, kWalkSpeed * kTick);
      at = at + leg * (step / left);
      // It runs straight at where he is now: through walls, so never slower than it really is.
      const Vec3 chase = at - m;
      const float gap = chase.magnitude();
      if (gap < kCaughtWithin) return false;
      m = m + chase * (std::min(gap, runs(step / kWalkSpeed)) / gap);
      if (distance(at, m) < kCaughtWithin) return false;
    }
  }
  return distance(at, m) >= endGap;
}

bool AutoplayPlayer::wayTo(const Vec3& to, bool throughDoor, NavPath& way, size_t& doorAt) const {
  const Transform* p = player_.get();
  doorAt = SIZE_MAX;
  if (!p) return false;
  NavMesh& mesh = NavMesh::get();
  if (mesh.findPath(p->position(), to, way, NavDoorRule::StopAtClosed) == NavPathStatus::Complete)
    return true;
  NavDoorway* cut = nullptr;
  if (!throughDoor ||
      mesh.findPath(p->position(), to, way, NavDoorRule::CutAtClosed, &cut) != NavPathStatus::Cut || !cut ||
      way.corners.empty())
    return false;
  for (const LockedDoor& d : lockedDoors_)
    if (d.door && d.door->doorway.get() == cut) return false;
  for (game::DoorScript* door : doorsInPlay(3)) {
    if (door->doorway.get() != cut) continue;
    // From the far side of the door on.
    const Transform& t = door->transform();
    const Vec3 normal = t.forward();
    const float side = dot(normal, way.corners.back() - t.position()) < 0 ? 1.0f : -1.0f;
    NavPath beyond;
    if (mesh.findPath(t.position() + normal * side, to, beyond, NavDoorRule::StopAtClosed) !=
        NavPathStatus::Complete)
      return false;
    doorAt = way.corners.size() - 1;
    way.corners.insert(way.corners.end(), beyond.corners.begin(), beyond.corners.end());
    return true;
  }
  return false;
}

bool AutoplayPlayer::getsThereFirst(const NavPath& way, float length, const Vec3& to,
                                    const Vec3& monster) const {
  return distance(to, monster) >= 0.8f * length + 2.0f &&
         !(passesMonster(way.corners, 2.5f) && length > 2.0f);
}

bool AutoplayPlayer::chooseHideout(const Vec3& monster, bool chased, bool throughDoor, bool orAny) {
  const Transform* p = player_.get();
  const game::HideoutManager* hm = game::HideoutManager::Instance();
  if (!p || !hm) return false;
  // The best by the rule for `chased`, and (`orAny`) the best by the rule for a monster not yet running.
  struct Best {
    float length = kLongestRun;
    bool found = false;
    Vec3 at;
    bool opens = false;
  } byRule, any;
  const bool withAny = chased && orAny;
  NavPath way;
  for (const auto* floor : {&hm->hideouts2, &hm->hideouts1, &hm->hideouts0})
    for (const Ref<Transform>& h : *floor) {
      const Transform* t = h.get();
      const game::HideoutScript* hs = t ? t->gameObject().getComponent<game::HideoutScript>() : nullptr;
      if (!hs || !hs->routeIn || hs->routeIn->childCount() == 0) continue;
      const Vec3 front = hs->routeIn->child(0)->position();
      if (isShut(front)) continue;
      const float longest = withAny ? std::max(byRule.length, any.length) : byRule.length;
      if (std::fabs(front.y - p->position().y) > 2.5f || distance(front, p->position()) > longest) continue;
      size_t doorAt = SIZE_MAX;
      if (!wayTo(front, throughDoor, way, doorAt)) continue;
      const float len = way.length() + (doorAt != SIZE_MAX ? kWalkSpeed * kDoorDelay : 0.0f);
      // There before the monster: one that runs at him must not catch him on the way; one that does not yet,
      // must not get there first (it runs a little faster than he does), nor stand in his way.
      auto keep = [&](Best& b) { b = {len, true, front, doorAt != SIZE_MAX}; };
      if (len < byRule.length &&
          (chased ? outruns(way.corners, monster, doorAt) : getsThereFirst(way, len, front, monster)))
        keep(byRule);
      if (withAny && len < any.length && getsThereFirst(way, len, front, monster)) keep(any);
    }
  const Best& chosen = byRule.found || !withAny ? byRule : any;
  if (!chosen.found) return false;
  target_ = chosen.at;
  aimAt(Goal::Hide);
  opensOnTheWay_ = chosen.opens;
  runChecked_ = chased;
  return true;
}

bool AutoplayPlayer::chooseShutIn(const Vec3& monster, float reach) {
  const Transform* p = player_.get();
  const game::GameManager* gm = game::GameManager::Instance();
  if (!p || !gm) return false;
  const Vec3 from = p->position();
  const Vec3 eyes = monster + Vec3{0, 1.6f, 0};
  float best = reach;
  game::DoorScript* chosen = nullptr;
  Vec3 place;
  NavPath way;
  for (game::DoorScript* door : doorsInPlay(gm->gameLevel)) {
    const Transform& t = door->transform();
    const Vec3 d = t.position();
    if (std::fabs(d.y - from.y) > 2.0f || !door->isOpened || door->inProcess) continue;
    // The monster on the corridor's side, not so near that it is through before the leaf shuts.
    const Vec3 normal = t.forward();
    if (dot(normal, monster - d) < kTooNearToShut || distance(d, from) > best + kShutFrom) continue;
    const auto* box = door->gameObject().getComponent<BoxCollider>();
    const float halfWidth = box ? 0.5f * box->size.x : 0.6f;
    const auto stand = NavMesh::get().samplePosition(d - normal * kShutFrom, 0.3f);
    if (!stand || isShut(stand->position)) continue;
    const Vec3 at = stand->position;
    // Out of its sight once the door is shut: the line from its eyes is blocked, or goes through the doorway.
    const Vec3 head = at + Vec3{0, 1.5f, 0};
    if (inSight(eyes, head, nullptr)) {
      const float a = dot(normal, eyes - d);
      const float b = dot(normal, head - d);
      if (a * b >= 0) continue;
      const Vec3 cross = eyes + (head - eyes) * (a / (a - b));
      if (std::fabs(dot(t.right(), cross - d)) > halfWidth) continue;
    }
    size_t doorAt = SIZE_MAX;
    if (!wayTo(at, false, way, doorAt)) continue;
    const float length = way.length();
    if (length >= best || !getsThereFirst(way, length, at, monster)) continue;
    best = length;
    chosen = door;
    place = at;
  }
  if (!chosen) return false;
  target_ = place;
  aimAt(Goal::Cover);
  shutting_ = chosen;
  runChecked_ = false;
  return true;
}

bool AutoplayPlayer::shutIn() const {
  const game::DoorScript* door = shutting_.get();
  const Transform* p = player_.get();
  return goal_ == Goal::Cover && door && p && (!door->isOpened || door->inProcess) &&
         distance(target_, p->position()) < 0.5f;
}

SceneObject* AutoplayPlayer::openExit() const {
  const game::GameManager* gm = game::GameManager::Instance();
  if (!gm || keysTaken_ < kKeysPerFloor * gm->gameLevel) return nullptr;
  const char* exitTag = gm->gameLevel == 3   ? game::tags::kLevel3Complete
                        : gm->gameLevel == 2 ? game::tags::kLevel2Complete
                                             : game::tags::kLevel1Complete;
  return World::get().findWithTag(exitTag);
}

bool AutoplayPlayer::chooseExitRun(const Vec3& monster) {
  SceneObject* exit = openExit();
  if (!exit) return false;
  const Vec3 to = exit->transform().position();
  const Transform* p = player_.get();
  if (!p || std::fabs(to.y - p->position().y) > 2.5f || distance(to, p->position()) > kLongestRun)
    return false;
  NavPath way;
  size_t doorAt = SIZE_MAX;
  if (!wayTo(to, true, way, doorAt) || way.length() > kLongestRun || !outruns(way.corners, monster, doorAt))
    return false;
  target_ = to;
  aimAt(Goal::Exit);
  opensOnTheWay_ = doorAt != SIZE_MAX;
  exitRun_ = true;
  return true;
}

bool AutoplayPlayer::shelter(const Threat& threat) {
  return chooseHideout(threat.at, threat.chasing) || chooseCover(threat.at, kHideWithin, threat.chasing);
}

bool AutoplayPlayer::isShut(const Vec3& at) const {
  return std::any_of(shut_.begin(), shut_.end(), [&](const Vec3& s) { return distance(s, at) < 0.3f; });
}

void AutoplayPlayer::aimAt(Goal goal) {
  goal_ = goal;
  opensOnTheWay_ = false;
  exitRun_ = false;
  shutting_ = nullptr;
  closest_ = 1e9f;
  noCloserFor_ = 0;
}

float AutoplayPlayer::exposure(size_t i) {
  if (exposureAt_.size() != standings_.size()) {
    exposureAt_.assign(standings_.size(), 0);
    exposureWhen_.assign(standings_.size(), -1e9f);
  }
  // Doors open and shut: what a place shows changes, so it is looked at again after a while.
  if (clock_ - exposureWhen_[i] < kExposureKept) return exposureAt_[i];
  const Vec3 head = standings_[i] + Vec3{0, 1.5f, 0};
  int seenFrom = 0;
  for (const Vec3& v : viewers_) {
    if (std::fabs(v.y - standings_[i].y) > 1.0f || distance(v, standings_[i]) > kExposedWithin) continue;
    const Vec3 eyes = v + Vec3{0, 1.6f, 0};
    const Vec3 dir = head - eyes;
    const float len = dir.magnitude();
    if (len < 0.01f) continue;
    const auto hit = Physics::raycast(eyes, dir * (1.0f / len), len);
    if (!hit || hit->distance > len - 0.3f) ++seenFrom;
  }
  exposureAt_[i] = static_cast<float>(seenFrom);
  exposureWhen_[i] = clock_;
  return exposureAt_[i];
}

bool AutoplayPlayer::chooseCover(const Vec3& monster, float away, bool chased, bool flight,
                                 bool throughDoor) {
  const Transform* p = player_.get();
  if (!p) return false;
  const Vec3 from = p->position();
  const Vec3 eyes = monster + Vec3{0, 1.6f, 0};
  float best = 1e9f;
  bool found = false;
  NavPath way;
  const float reach = flight ? kLongestFlight : kLongestCover;
  const float storeys = flight ? 3.5f : 1.0f;
  // Nearest as the crow flies first: a way is never shorter, so the search ends at the first place further
  // off than the best run found.
  byDistance_.clear();
  for (size_t i = 0; i < standings_.size(); ++i) {
    const float straight = distance(standings_[i], from);
    if (std::fabs(standings_[i].y - from.y) <= storeys && straight <= reach)
      byDistance_.push_back({straight, i});
  }
  std::sort(byDistance_.begin(), byDistance_.end());
  for (const auto& [straight, i] : byDistance_) {
    if (straight > best) break;
    const Vec3& at = standings_[i];
    if (isShut(at)) continue;
    // Out of its sight: something solid between its eyes and his head there.
    const Vec3 head = at + Vec3{0, 1.5f, 0};
    const Vec3 dir = head - eyes;
    const float len = dir.magnitude();
    if (len < away) continue;
    const auto hit = Physics::raycast(eyes, dir * (1.0f / len), len);
    if (!hit || hit->distance > len - 0.3f) continue;
    size_t doorAt = SIZE_MAX;
    if (!wayTo(at, throughDoor, way, doorAt) || (throughDoor && doorAt == SIZE_MAX)) continue;
    // A place seen from much of the floor around is one a monster walking by looks into.
    const float length = way.length() + (doorAt != SIZE_MAX ? kWalkSpeed * kDoorDelay : 0.0f);
    if (length > reach || length >= best) continue;
    const float run = length + kExposureCost * exposure(i);
    if (run >= best || passesMonster(way.corners, 2.5f) ||
        (chased && !outruns(way.corners, monster, doorAt, lastEarshot_ + kBeyondEarshot)))
      continue;
    best = run;
    found = true;
    target_ = at;
  }
  if (found) {
    aimAt(Goal::Cover);
    opensOnTheWay_ = throughDoor;
    runChecked_ = chased;
  }
  return found;
}

void AutoplayPlayer::shutDoorBehind(const Threat& threat) {
  const Transform* p = player_.get();
  const game::GameManager* gm = game::GameManager::Instance();
  if (!p || !gm || !shown("DoorBtn")) return;
  const Vec3 at = p->position();
  for (game::DoorScript* door : doorsInPlay(gm->gameLevel)) {
    const Transform& t = door->transform();
    const Vec3 d = t.position();
    if (std::fabs(d.y - at.y) > 2.0f || std::hypot(d.x - at.x, d.z - at.z) > 1.6f) continue;
    if (!door->isOpened || door->inProcess) return;
    // The leaf's plane between him and the monster, he clear of it, the monster not in the doorway; and
    // where he runs to on his side of it, not behind the door he would shut.
    const Vec3 normal = t.forward();
    const float mine = dot(normal, at - d);
    const float its = dot(normal, threat.at - d);
    if (mine * its >= 0 || !clearOfLeaves(mine) || std::fabs(its) < kTooNearToShut) return;
    if (dot(normal, target_ - d) * mine <= 0) return;
    tap("DoorBtn");
    return;
  }
}

void AutoplayPlayer::closePrompts() {
  // The prompts and the intro: their close buttons are named T...Close.
  for (SceneObject* root : World::get().allRoots()) {
    for (Button* b : root->getComponentsInChildren<Button>()) {
      const std::string& name = b->gameObject().name();
      if (name.size() > 6 && name[0] == 'T' && name.ends_with("Close") &&
          b->gameObject().activeInHierarchy()) {
        UI::tapButtonOn(name);
        return;
      }
    }
  }
}

void AutoplayPlayer::choose() {
  chooseWay(true);
  // Every way passes where a monster was a moment ago: once it has not been seen or heard for a while,
  // any way will do.
  if (goal_ == Goal::None && sinceMonster_ > kClearAfter) chooseWay(false);
}

void AutoplayPlayer::chooseWay(bool keepClear) {
  const Transform* p = player_.get();
  const game::GameManager* gm = game::GameManager::Instance();
  if (!p || !gm) return;
  NavMesh& mesh = NavMesh::get();
  NavPath path;
  const Vec3 from = p->position();
  // A way there that does not end at a door found locked (unless a new key may open it now). Refused for
  // passing a monster (`keepClear`), it says so in `inMonstersWay`.
  bool inMonstersWay = false;
  auto wayLength = [&](const Vec3& to, float& length) {
    NavDoorway* cut = nullptr;
    inMonstersWay = false;
    const NavPathStatus status = mesh.findPath(from, to, path, NavDoorRule::CutAtClosed, &cut);
    if (status == NavPathStatus::Failed || status == NavPathStatus::Partial) return false;
    if (keepClear && passesMonster(path.corners, kKeepClearMargin, kLookAhead, true)) {
      inMonstersWay = true;
      return false;
    }
    if (status == NavPathStatus::Cut)
      for (const LockedDoor& d : lockedDoors_)
        if (d.door && d.door->doorway.get() == cut && keysTaken_ <= d.keysThen) return false;
    length = path.length();
    return true;
  };

  // A key seen and not yet taken.
  float best = 1e9f;
  goal_ = Goal::None;
  exitRun_ = false;
  for (const Ref<game::KeyScript>& k : seenKeys_) {
    const game::KeyScript* key = k.get();
    if (!key || key->isPickedUp()) continue;
    float len = 0;
    if (wayLength(key->transform().position(), len) && len < best) {
      best = len;
      goal_ = Goal::Key;
      target_ = key->transform().position();
    }
  }
  if (goal_ != Goal::None) return;
  // The exit, once he holds every key of the night (each floor in play locks the way on with two: before
  // that, a walk to the exit is a walk to a locked door) and a way there is not known to be locked.
  if (SceneObject* exit = openExit()) {
    const Vec3 out = exit->transform().position();
    float len = 0;
    if (wayLength(out, len)) {
      goal_ = Goal::Exit;
      target_ = out;
      return;
    }
    // Its way passes a monster: nothing is left to look for, and looking round the rooms meanwhile only
    // walks him about the monster's floor. He waits (hiding if it comes near) till it has been out of mind a
    // while.
    if (inMonstersWay) return;
  }
  // The nearest room not yet looked into, by the way there (the nearest as the crow flies lie on his own
  // floor; a floor below, all still to see, would never come first). Spots are weighed nearest as the crow
  // flies first, and since a way is never shorter, the search stops at the first one further off than the
  // best way found. Not on the floors whose keys are in his hand (floors are solved from the top down, two
  // keys each): they have nothing more for him, and their far rooms only lie in a monster's way. The floors
  // below stay: the walk towards one of them goes by the doors of his own floor that his keys open.
  const int floorToSolve = 2 - std::min(keysTaken_ / kKeysPerFloor, gm->gameLevel - 1);
  const game::MinimapManager* floors = game::MinimapManager::Instance();
  auto onFloor = [&](const Spot& s) { return !floors || floors->floorAt(s.at.y) <= floorToSolve; };
  // A room never looked into whose whole way keeps clear of where a monster was last (by as much as from a
  // monster coming on) comes first; rooms seen already (he looks round again once every room left lies in a
  // monster's way) and rooms whose way the monster was near count kLookAgainCost further. Looking round
  // nearest first, a far room a monster keeps was never the nearest. The crow's line gives each spot's
  // least cost, so the search ends as before.
  std::vector<const Spot*> candidates;
  for (const Spot& s : rooms_)
    if (!s.visited && onFloor(s)) candidates.push_back(&s);
  auto cost = [](float length, bool seenOrNear) { return length + (seenOrNear ? kLookAgainCost : 0.0f); };
  std::sort(candidates.begin(), candidates.end(), [&](const Spot* a, const Spot* b) {
    return cost(distance(a->at, from), a->seen) < cost(distance(b->at, from), b->seen);
  });
  float bestCost = 1e9f;
  for (const Spot* c : candidates) {
    const Spot& s = *c;
    if (cost(distance(s.at, from), s.seen) >= bestCost) break;
    float len = 0;
    if (!wayLength(s.at, len)) continue;
    const bool near =
        s.seen || passesMonster(path.corners, kKeepClearMargin + kKeepAwayMargin, kWholeWay, true);
    if (cost(len, near) < bestCost) {
      bestCost = cost(len, near);
      goal_ = Goal::Explore;
      target_ = s.at;
    }
  }
  if (goal_ == Goal::None && !rooms_.empty()) {
    // Everything looked into: look again.
    for (Spot& s : rooms_)
      if (onFloor(s)) s.visited = false;
  }
}

void AutoplayPlayer::turnTowards(float yaw) {
  const Transform* p = player_.get();
  if (!p) return;
  const float now = p->eulerAngles().y;
  if (fingerDown_ && std::fabs(lastMove_) > 3.0f) {
    // What the last move of the finger turned: the drag's scale, learnt as it goes.
    const float turned = angleBetween(lastYaw_, now);
    if (std::fabs(turned) > 0.2f && turned * lastMove_ > 0)
      pixelsPerDegree_ = std::clamp(0.7f * pixelsPerDegree_ + 0.3f * lastMove_ / turned, 0.5f, 200.0f);
  }
  lastYaw_ = now;
  lastMove_ = 0;
  const float error = angleBetween(now, yaw);
  SceneObject* area = World::get().find("LookArea");
  const RectTransform* rect = area ? area->getComponent<RectTransform>() : nullptr;
  if (!rect || !area->activeInHierarchy()) return;
  const Rect r = rect->screenRect();
  if (std::fabs(error) < 1.5f) return;
  const float move = std::clamp(error * pixelsPerDegree_, -60.0f, 60.0f);
  if (fingerDown_ && (fingerAt_.x + move < r.x + 10 || fingerAt_.x + move > r.xMax() - 10)) dropFinger();
  if (!fingerDown_) {
    fingerAt_ = r.center();
    Input::beginTouch(kLookFinger, fingerAt_);
    fingerDown_ = true;
    return;
  }
  lastMove_ = move;
  fingerAt_.x += move;
  Input::moveTouch(kLookFinger, fingerAt_);
}

void AutoplayPlayer::foundLocked(game::DoorScript* door) {
  for (LockedDoor& d : lockedDoors_)
    if (d.door.get() == door) {
      d.keysThen = keysTaken_;
      return;
    }
  lockedDoors_.push_back({door, keysTaken_});
}

void AutoplayPlayer::steerTo(const Vec3& target, float dt) {
  const Transform* p = player_.get();
  if (!p) return;
  const Vec3 from = p->position();
  NavDoorway* cut = nullptr;
  // Running from a monster there is no time for doors: only the ways already open.
  NavMesh::get().findPath(from, target, path_,
                          (goal_ == Goal::Hide || goal_ == Goal::Cover) && !opensOnTheWay_
                              ? NavDoorRule::StopAtClosed
                              : NavDoorRule::CutAtClosed,
                          &cut);
  Vec3 next = target;
  for (const Vec3& c : path_.corners)
    if (distance(Vec3{c.x, from.y, c.z}, from) > kCornerReached) {
      next = c;
      break;
    }
  const float end = path_.corners.empty() ? 0 : distance(path_.corners.back(), from);
  if (path_.status == NavPathStatus::Cut && cut && end < 0.6f) {
    // At a closed door: open it, and find out whether it is locked (or out of reach of the button).
    stopWalking();
    // A leaf already on its way open (his own tap, a monster's) is waited for: the button would shut it.
    for (game::DoorScript* door : doorsInPlay(3))
      if (door->doorway.get() == cut && (door->isOpened || door->inProcess)) return;
    if (doorWait_ <= 0 && tap("DoorBtn")) {
      // A door that opens starts at once; a locked one says so at once.
      doorWait_ = kLockedShows;
      doorTapped_ = true;
      reachTries_ = 0;
      return;
    }
    if (doorWait_ <= 0) {
      doorWait_ = reachTries_ < kReachTries ? kLockedShows : kOutOfReach;
      doorTapped_ = false;
    }
    doorWait_ -= dt;
    if (doorWait_ <= 0 && !doorTapped_ && reachTries_ < kReachTries) {
      // No button here: the door's volume was entered while its leaf moved, or another door's was left
      // inside it. A step back out of it and in again brings the button.
      ++reachTries_;
      backOff_ = kBackOff;
      backOffSide_ = 0;
      return;
    }
    if (doorWait_ <= 0) {
      reachTries_ = 0;
      // Still shut: locked. Both the door in the way and the one the button tried (the nearest) are.
      game::DoorScript* tried = nullptr;
      for (game::DoorScript* door : doorsInPlay(3)) {
        if (door->doorway.get() == cut && !door->isOpened) foundLocked(door);
        if (!tried ||
            distance(door->transform().position(), from) < distance(tried->transform().position(), from))
          tried = door;
      }
      if (tried && !tried->isOpened) foundLocked(tried);
      decideTimer_ = 0;
    }
    return;
  }
  doorWait_ = 0;
  const float yaw = yawTowards(from, next);
  turnTowards(yaw);
  const float error = std::fabs(angleBetween(p->eulerAngles().y, yaw));
  Input::setAxisOverride("Vertical", error < 35.0f ? 1.0f : error < 70.0f ? 0.3f : 0.0f);
  Input::setAxisOverride("Horizontal", 0);
}

void AutoplayPlayer::beforeFrame(float dt) {
  const game::GameManager* gm = game::GameManager::Instance();
  const game::PlayerMovement* movement = game::PlayerMovement::Instance();
  if (!gm || gm->outcome() != game::GameManager::Outcome::Playing || (movement && movement->isDead())) {
    release();
    return;
  }
  clock_ += dt;
  learn();
  if (!ready_) return;
  closePrompts();
  const Transform* p = player_.get();
  if (!p) return;
  game::PlayerTriggers* triggers = game::PlayerTriggers::Instance();
  const bool hiding = (triggers && triggers->isHiding) || shown("RevealBtn");

  sinceMonster_ += dt;
  for (Remembered& r : remembered_) r.since += dt;
  lastStartsIn_ = std::max(0.0f, lastStartsIn_ - dt);
  Threat threat = perceive();
  // Behind a door he shut on it, a monster he does not see passes by: it does not see him either.
  if (shutIn() && !threat.seen && !threat.chasing) threat.danger = false;
  // Walking his way and nearer than a frame ago: it comes on.
  const bool comesOn = threat.known && threat.coming && threat.distance < lastThreatDistance_ - 0.005f;
  lastThreatDistance_ = threat.known ? threat.distance : 1e9f;
  // The places found shut are tried again once the danger is over.
  if (!threat.danger) shut_.clear();
  if (hiding) {
    release();
    hiddenFor_ += dt;
    quietFor_ = threat.danger || (threat.known && threat.distance < threat.earshot) ? 0 : quietFor_ + dt;
    // Out once it has been quiet a while; before sitting long enough to be found, unless it stands by.
    const bool quiet = quietFor_ > kQuietToLeave;
    const bool late = hiddenFor_ > kLongestSit && threat.distance > 4.0f;
    if ((quiet || late) && tap("RevealBtn")) {
      hiddenFor_ = 0;
      quietFor_ = 0;
      goal_ = Goal::None;
    }
    return;
  }
  hiddenFor_ = 0;

  // Held still (a greeting turns his head for him): nothing to decide until he can move again.
  if (movement && movement->blockInput) {
    release();
    return;
  }
  if (shown("PickBtn")) tap("PickBtn");
  if (threat.danger) {
    // Chased: into a hideout, else out of its sight. Only looked at: out of its sight, else a hideout.
    const bool chased = threat.chasing || threat.distance < kHeardTooNear;
    // A place chosen before it ran at him may lie its way: chosen again, for a run it does not catch him on.
    const bool recheck = threat.chasing && !runChecked_;
    // All the keys in hand and the exit not far: out of the level is out of its reach.
    const bool toExit = runningForExit();
    if (chased && (goal_ != Goal::Hide || recheck) && !toExit) {
      // Once: with nowhere better, he keeps to the place he has.
      if (recheck) runChecked_ = true;
      // Run at: a hideout behind a door he opens on the way comes before a place out of its sight, which
      // it reaches running on to where it saw him last.
      if (!chooseExitRun(threat.at) && !chooseHideout(threat.at, threat.chasing) &&
          !(threat.chasing && chooseHideout(threat.at, true, true)) && (goal_ != Goal::Cover || recheck) &&
          !chooseCover(threat.at, kHideWithin, threat.chasing) &&
          !chooseCover(threat.at, kHideWithin, threat.chasing, false, true) &&
          !chooseCover(threat.at, kHideWithin, threat.chasing, true))
        // With nowhere it would not catch him on the way, the hideout it does not stand before, all the same.
        chooseHideout(threat.at, threat.chasing, true, true);
    } else if (!chased && goal_ != Goal::Hide && goal_ != Goal::Cover && !toExit) {
      // One in his sight will see him in a moment and run at him: first a place he gets to before it
      // would catch him.
      if (!(threat.seen && chooseExitRun(threat.at)) &&
          !(threat.seen && (chooseCover(threat.at, kHideWithin, true) || chooseHideout(threat.at, true))) &&
          !chooseCover(threat.at, kHideWithin, false))
        chooseHideout(threat.at, false);
    }
  }
  if (goal_ == Goal::Hide) {
    if (tap("HideBtn")) {
      goal_ = Goal::None;
      release();
      return;
    }
    // Danger gone before he got there: back to the night's work.
    if (!threat.danger && sinceMonster_ > 1.0f && distance(target_, p->position()) > 1.0f) goal_ = Goal::None;
  }
  if ((goal_ == Goal::Hide || goal_ == Goal::Cover) && threat.known && (threat.chasing || threat.seen))
    shutDoorBehind(threat);
  if (goal_ == Goal::Hide || goal_ == Goal::Cover) {
    // Running there and not getting nearer: the way is shut; another place, now.
    const float left = distance(target_, p->position());
    if (left < closest_ - 0.2f) {
      closest_ = left;
      noCloserFor_ = 0;
    } else if ((noCloserFor_ += dt) > 0.8f && left > 0.6f) {
      goal_ = Goal::None;
      noCloserFor_ = 0;
      if (threat.danger) {
        shut_.push_back(target_);
        shelter(threat);
      }
    }
  }
  if (goal_ == Goal::Cover) {
    safeFor_ = threat.danger || (threat.known && threat.distance < threat.earshot + kKeepAwayMargin)
                   ? 0
                   : safeFor_ + dt;
    if (safeFor_ > kSafeToGoOn) {
      goal_ = Goal::None;
      safeFor_ = 0;
    } else if (distance(target_, p->position()) < 0.5f) {
      // Still in its sight there, or it comes on: somewhere else.
      if (threat.danger && (threat.chasing || threat.seen)) {
        shut_.push_back(target_);
        goal_ = Goal::None;
        shelter(threat);
      }
      // Waiting (or on his way to wait) out of its sight, a few steps from an open door it comes on to: it
      // looks into the rooms it finds open. He shuts the door on it, if he gets there before it comes within
      // earshot.
      const bool shutsOnIt = goal_ == Goal::Cover && !shutting_ && threat.known && !threat.danger &&
                             comesOn && threat.distance > threat.earshot &&
                             threat.distance < threat.earshot + kKeepAwayMargin &&
                             chooseShutIn(threat.at, kShutFrom + 2.0f);
      // Shut in, with the monster still beyond earshot: a hideout in the room is safer than the door, which
      // some monsters force, and a monster finds a sitter only once he has sat a while.
      const bool hidesInside = !shutsOnIt && shutIn() && threat.known && !threat.seen &&
                               threat.distance > threat.earshot && chooseHideout(threat.at, false);
      if (!shutsOnIt && !hidesInside && goal_ == Goal::Cover && distance(target_, p->position()) < 0.5f) {
        release();
        if (const game::DoorScript* door = shutting_.get(); door && door->isOpened && !door->inProcess)
          tap("DoorBtn");
        return;
      }
    }
  }

  // A monster about and near, not yet coming for him: into a hideout (else out of its sight) while it is
  // beyond earshot, when his way passes it or it walks his way; within earshot every step would tell it where
  // he is, so he stands still till it goes (and one walking on at him would come upon him standing there).
  if (threat.known && !threat.danger &&
      threat.distance < threat.earshot + (comesOn ? kKeepAwayMargin : kPassingMargin) &&
      threat.distance > threat.earshot && goal_ != Goal::Hide && goal_ != Goal::Cover &&
      (goal_ == Goal::None || comesOn || passesMonster(path_.corners, 0, kLookAhead, true)) &&
      !chooseHideout(threat.at, false) && !chooseShutIn(threat.at, kLongestCover))
    chooseCover(threat.at, threat.earshot + kBeyondEarshot, false);
  const bool running = goal_ == Goal::Hide || goal_ == Goal::Cover || runningForExit();
  if (threat.known && !threat.danger && threat.distance < threat.earshot && (!running || !threat.seen)) {
    release();
    return;
  }
  decideTimer_ -= dt;
  if (!running && (decideTimer_ <= 0 || goal_ == Goal::None)) {
    choose();
    decideTimer_ = 0.5f;
  }
  if (goal_ == Goal::None) {
    release();
    return;
  }
  if (backOff_ > 0) {
    // Caught on something the floor plan does not show (an open leaf, a corner): a step back and aside.
    backOff_ -= dt;
    Input::setAxisOverride("Vertical", -0.7f);
    Input::setAxisOverride("Horizontal", backOffSide_);
    lastAt_ = p->position();
    return;
  }
  steerTo(target_, dt);

  // Stuck: walking and not moving. Step back and aside, then try again; after a few tries give the
  // target up for now.
  const float moved = distance(p->position(), lastAt_);
  lastAt_ = p->position();
  const bool walking = Input::getAxis("Vertical") > 0.4f;
  stoodFor_ = walking && moved < 0.05f * dt * 60.0f ? stoodFor_ + dt : 0;
  longestStand_ = std::max(longestStand_, stoodFor_);
  freeFor_ = stoodFor_ > 0 ? 0 : freeFor_ + dt;
  if (freeFor_ > 2.0f) stuckTries_ = 0;
  if (stoodFor_ > kStuck) {
    stoodFor_ = 0;
    if (++stuckTries_ <= kStuckTries) {
      backOff_ = kBackOff;
      backOffSide_ = stuckTries_ % 2 ? 1.0f : -1.0f;
      return;
    }
    stuckTries_ = 0;
    for (Spot& s : rooms_)
      if (distance(s.at, target_) < 0.5f) s.visited = true;
    goal_ = Goal::None;
  }
}

}  // namespace nw::runner
