#include "app/runner/check_doors_hideouts.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

#include "app/runner/check_queries.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/hideout_manager.h"
#include "src/game/world/hideout_point.h"
#include "src/game/world/hideout_script.h"

namespace nw::runner {
namespace {

using game::DoorScript;
using game::HideoutScript;
namespace tags = game::tags;

/// How far a door side may lie from the navigation mesh, m.
constexpr float kSideOffMesh = 1.6f;
/// How far below a waypoint its floor may lie, m: the standing eye height and a margin.
constexpr float kWaypointOverFloor = 2.2f;
/// How far from the walkable mesh the floor under an exit's end may lie, m.
constexpr float kExitOffMesh = 0.35f;

/// Tags of the game's trigger volumes: none of them may stop a monster's sight.
constexpr const char* kTriggerTags[] = {
    tags::kDoor,  tags::kDoorIn,        tags::kDoorOut,        tags::kHideout,        tags::kKey,
    tags::kFloor, tags::kMonsterWakeUp, tags::kLevel1Complete, tags::kLevel2Complete, tags::kLevel3Complete};

template <typename F>
void forEachObject(const SceneObject& o, const F& f) {
  f(o);
  for (const auto& c : o.children()) forEachObject(*c, f);
}

std::vector<std::vector<DoorScript*>> doorsByFloor(game::DoorsManager& doors) {
  std::vector<std::vector<DoorScript*>> floors;
  for (const auto* list : {&doors.doors0, &doors.doors1, &doors.doors2}) {
    floors.emplace_back();
    for (const auto& d : *list)
      if (d) floors.back().push_back(d.get());
  }
  return floors;
}

/// Every doorway shut while this lives, then each as it was.
class DoorwaysShut {
 public:
  explicit DoorwaysShut(const std::vector<std::vector<DoorScript*>>& floors) {
    for (const auto& doors : floors)
      for (DoorScript* d : doors)
        if (NavDoorway* w = d->doorway.get()) {
          saved_.emplace_back(w, w->isOpen());
          w->setOpen(false);
        }
  }
  ~DoorwaysShut() {
    for (auto [w, wasOpen] : saved_) w->setOpen(wasOpen);
  }
  DoorwaysShut(const DoorwaysShut&) = delete;
  DoorwaysShut& operator=(const DoorwaysShut&) = delete;

 private:
  std::vector<std::pair<NavDoorway*, bool>> saved_;
};

/// The one direct child of `o` with `tag`; failures name what is missing or doubled.
const SceneObject* approachVolume(const SceneObject& o, const char* tag, const ReportFailure& fail) {
  const SceneObject* found = nullptr;
  int count = 0;
  for (const auto& c : o.children())
    if (c->compareTag(tag)) found = c.get(), ++count;
  const std::string name = std::string("\"") + tag + "\"";
  if (count == 0) {
    fail(&o, "the door has no " + name + " volume among its direct children");
    return nullptr;
  }
  if (count > 1) fail(&o, "the door has " + std::to_string(count) + " " + name + " volumes");
  if (!isTriggerVolume(*found)) fail(found, "the " + name + " volume has no trigger collider");
  return found;
}

/// A registered door: its "Door" trigger volume on its own object, a leaf and a doorway of the mesh.
void checkRegisteredDoor(const DoorScript& d, const ReportFailure& fail) {
  const SceneObject& o = d.gameObject();
  if (!o.compareTag(tags::kDoor) || !isTriggerVolume(o))
    fail(&o, "the door has no trigger volume tagged \"Door\" on its object");
  if (!d.doorPositive && !d.doorNegative) fail(&o, "the door has no leaf");
  if (!d.doorway && !o.getComponentInChildren<NavDoorway>(true))
    fail(&o, "the door has no doorway of the navigation mesh");
}

/// Door objects carry their DoorScript; approach volumes sit directly under a door object.
void checkDoorStructure(const ReportFailure& fail) {
  for (SceneObject* root : World::get().allRoots())
    forEachObject(*root, [&](const SceneObject& o) {
      if (o.compareTag(tags::kDoor) && !o.getComponent<DoorScript>())
        fail(&o, "a \"Door\" volume without a DoorScript on its object");
      if (o.compareTag(tags::kDoorIn) || o.compareTag(tags::kDoorOut)) {
        const SceneObject* p = o.parent();
        if (!p || !p->compareTag(tags::kDoor) || !p->getComponent<DoorScript>())
          fail(&o, "an approach volume whose parent is not a door object (\"Door\" volume and DoorScript)");
      }
    });
}

/// On each floor, with the doorways shut: the corridor is the room the most doors open on; a door's
/// "DoorIn" side must lie no fewer doors away from it than its "DoorOut" side.
void checkRoomSides(const std::vector<DoorScript*>& doors, const ReportFailure& fail) {
  struct Sides {
    const DoorScript* door;
    Vec3 in, out;
  };
  std::vector<Sides> sides;
  for (const DoorScript* d : doors) {
    const SceneObject& o = d->gameObject();
    const SceneObject* in = approachVolume(o, tags::kDoorIn, fail);
    const SceneObject* out = approachVolume(o, tags::kDoorOut, fail);
    if (!in || !out) continue;
    auto inHit = NavMesh::get().samplePosition(in->transform().position(), kSideOffMesh);
    auto outHit = NavMesh::get().samplePosition(out->transform().position(), kSideOffMesh);
    if (!inHit || !outHit) {
      fail(&o, "a side of the door is off the navigation mesh");
      continue;
    }
    sides.push_back({d, inHit->position, outHit->position});
  }
  // Rooms: the door sides that can be walked between.
  const size_t n = sides.size() * 2;
  std::vector<size_t> room(n);
  std::iota(room.begin(), room.end(), 0);
  auto point = [&](size_t i) { return i % 2 == 0 ? sides[i / 2].in : sides[i / 2].out; };
  for (size_t i = 0; i < n; ++i) {
    if (room[i] != i) continue;
    for (size_t j = i + 1; j < n; ++j)
      if (room[j] == j && walkable(point(i), point(j))) room[j] = i;
  }
  std::map<size_t, std::set<const DoorScript*>> doorsOf;
  for (size_t i = 0; i < n; ++i) doorsOf[room[i]].insert(sides[i / 2].door);
  size_t most = 0;
  for (const auto& [r, ds] : doorsOf) most = std::max(most, ds.size());
  // Doors away from each candidate corridor (several when rooms tie for the most doors).
  std::vector<std::map<size_t, int>> hopsFrom;
  for (const auto& [corridor, ds] : doorsOf) {
    if (ds.size() != most) continue;
    std::map<size_t, int> hops{{corridor, 0}};
    for (bool grown = true; grown;) {
      grown = false;
      for (size_t k = 0; k < sides.size(); ++k) {
        const size_t a = room[2 * k], b = room[2 * k + 1];
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}})
          if (hops.count(from) && (!hops.count(to) || hops[to] > hops[from] + 1)) {
            hops[to] = hops[from] + 1;
            grown = true;
          }
      }
    }
    hopsFrom.push_back(hops);
  }
  constexpr int kFar = 1 << 20;  // a room no door of this floor leads to
  auto hopsOf = [&](const std::map<size_t, int>& hops, size_t r) {
    auto it = hops.find(r);
    return it == hops.end() ? kFar : it->second;
  };
  for (size_t k = 0; k < sides.size(); ++k) {
    const size_t in = room[2 * k], out = room[2 * k + 1];
    if (in == out) continue;  // a door that separates nothing has no inside
    bool wrongForEvery = !hopsFrom.empty();
    for (const auto& hops : hopsFrom) wrongForEvery = wrongForEvery && hopsOf(hops, in) < hopsOf(hops, out);
    if (wrongForEvery)
      fail(&sides[k].door->gameObject(),
           "\"DoorIn\" is on the corridor side: the room behind the door is on the \"DoorOut\" side");
  }
}

/// Every trigger volume of the building is on the layer ray casts pass.
void checkLayers(game::DoorsManager& doors, game::HideoutManager& hideouts, const ReportFailure& fail) {
  // In scene order, each once.
  std::vector<const SceneObject*> volumes;
  std::set<const SceneObject*> seen;
  auto add = [&](const SceneObject& o) {
    if (seen.insert(&o).second) volumes.push_back(&o);
  };
  for (const Ref<Transform>* root :
       {&doors.floor0, &doors.floor1, &doors.floor2, &hideouts.floor0, &hideouts.floor1, &hideouts.floor2})
    if (const Transform* t = root->get())
      forEachObject(t->gameObject(), [&](const SceneObject& o) {
        if (isTriggerVolume(o)) add(o);
      });
  for (SceneObject* root : World::get().allRoots())
    forEachObject(*root, [&](const SceneObject& o) {
      for (const char* tag : kTriggerTags)
        if (o.compareTag(tag) && isTriggerVolume(o)) add(o);
    });
  for (const SceneObject* o : volumes)
    if (o->layer() != Physics::kIgnoreRaycastLayer)
      fail(o, "a trigger volume on layer " + std::to_string(o->layer()) +
                  " stops the monsters' sight; it belongs on layer " +
                  std::to_string(Physics::kIgnoreRaycastLayer) + " (ignore ray cast)");
}

/// The floor under a point: the first solid surface straight below within kWaypointOverFloor.
std::optional<Vec3> floorUnder(const Vec3& p) {
  if (auto hit = Physics::raycast(p, Vec3{0, -1, 0}, kWaypointOverFloor)) return hit->point;
  return std::nullopt;
}

/// A hideout's own trigger volume, and its paths: routeIn and routeOut with waypoints, every waypoint of
/// them and of routeOutAlt a HideoutPoint.
void checkHideoutStructure(const HideoutScript& h, const ReportFailure& fail) {
  const SceneObject& o = h.gameObject();
  if (!o.compareTag(tags::kHideout) || !isTriggerVolume(o))
    fail(&o, "the hideout has no trigger volume tagged \"Hideout\" on its object");
  auto route = [&](const Ref<Transform>& r, const char* name, bool required) {
    const Transform* t = r.get();
    if (!t) {
      if (required) fail(&o, std::string("the hideout has no ") + name);
      return;
    }
    if (required && t->childCount() == 0) fail(&o, std::string(name) + " has no waypoints");
    for (int i = 0; i < t->childCount(); ++i)
      if (!t->child(i)->gameObject().getComponent<game::HideoutPoint>())
        fail(&t->child(i)->gameObject(), "a waypoint of " + std::string(name) + " has no HideoutPoint");
  };
  route(h.routeIn, "routeIn", true);
  route(h.routeOut, "routeOut", true);
  route(h.routeOutAlt, "routeOutAlt", false);
}

void checkHideouts(const std::set<const DoorScript*>& registered, const ReportFailure& fail) {
  for (HideoutScript* h : World::get().findObjectsOfType<HideoutScript>()) {
    const SceneObject& o = h->gameObject();
    checkHideoutStructure(*h, fail);
    std::optional<Vec3> front;  // where the hideout is entered from, on the mesh
    for (const Ref<Transform>* route : {&h->routeIn, &h->routeOut, &h->routeOutAlt}) {
      const Transform* r = route->get();
      if (!r) continue;
      for (int i = 0; i < r->childCount(); ++i) {
        const Transform* w = r->child(i);
        if (!w->gameObject().getComponent<game::HideoutPoint>()) continue;
        auto ground = floorUnder(w->position());
        if (!ground) {
          fail(&w->gameObject(), "the waypoint is not over floor (inside a wall, or over nothing)");
          continue;
        }
        if (route == &h->routeIn) {
          if (i == 0)
            if (auto onMesh = NavMesh::get().samplePosition(*ground, kExitOffMesh)) front = onMesh->position;
          continue;
        }
        if (i + 1 == r->childCount() && !NavMesh::get().samplePosition(*ground, kExitOffMesh))
          fail(&w->gameObject(), "the exit path ends off the walkable floor");
      }
    }
    const DoorScript* door = h->nearestDoor.get();
    if (!door) {
      fail(&o, "the hideout has no nearestDoor");
      continue;
    }
    if (!registered.count(door)) {
      fail(&o, "nearestDoor " + door->gameObject().path() + " is not a door of the doors' registry");
      continue;
    }
    // The door's sides wherever its approach volumes are (where they belong is checked above).
    bool ownRoom = false;
    forEachObject(door->gameObject(), [&](const SceneObject& c) {
      if (!c.compareTag(tags::kDoorIn) && !c.compareTag(tags::kDoorOut)) return;
      auto side = NavMesh::get().samplePosition(c.transform().position(), kSideOffMesh);
      ownRoom = ownRoom || (front && side && walkable(*front, side->position));
    });
    if (front && !ownRoom)
      fail(&o, "nearestDoor " + door->gameObject().path() +
                   " is not a door of the room the hideout is entered from (walking, doors shut)");
  }
}

}  // namespace

void checkDoorsAndHideouts(game::DoorsManager& doors, game::HideoutManager& hideouts,
                           const ReportFailure& fail) {
  const auto floors = doorsByFloor(doors);
  std::set<const DoorScript*> registered;
  for (const auto& list : floors) registered.insert(list.begin(), list.end());
  for (const auto& list : floors)
    for (const DoorScript* d : list) checkRegisteredDoor(*d, fail);
  checkDoorStructure(fail);
  checkLayers(doors, hideouts, fail);
  // The floors under waypoints are solid surfaces; trigger volumes are no floor.
  const bool hitTriggers = Physics::queriesHitTriggers;
  Physics::queriesHitTriggers = false;
  {
    DoorwaysShut shut(floors);
    for (const auto& list : floors) checkRoomSides(list, fail);
    checkHideouts(registered, fail);
  }
  Physics::queriesHitTriggers = hitTriggers;
}

}  // namespace nw::runner
