#include "app/runner/content_check.h"

#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "app/runner/check_doors_hideouts.h"
#include "app/runner/engine_setup.h"
#include "engine/content/scene_file.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/level/game_manager.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/hideout_manager.h"
#include "src/game/world/hideout_point.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::runner {
namespace {

using game::DoorScript;
using game::HideoutScript;
using game::KeyScript;

/// How far a point may lie from the mesh and still count as on it, m.
constexpr float kOnMesh = 1.6f;

class Check {
 public:
  explicit Check(std::ostream& out) : out_(out) {}

  void fail(const SceneObject* where, const std::string& what) {
    out_ << "FAIL " << (where ? where->path() : std::string("scene")) << ": " << what << "\n";
    ++failures_;
  }
  void fail(const std::string& where, const std::string& what) {
    out_ << "FAIL " << where << ": " << what << "\n";
    ++failures_;
  }
  int failures() const { return failures_; }
  std::ostream& out() { return out_; }

 private:
  std::ostream& out_;
  int failures_ = 0;
};

bool hasTriggerCollider(const SceneObject& o) {
  for (BoxCollider* c : o.getComponents<BoxCollider>())
    if (c->isTrigger) return true;
  return false;
}

const SceneObject* taggedDescendant(const SceneObject& o, std::string_view tag) {
  for (const auto& c : o.children()) {
    if (c->compareTag(tag)) return c.get();
    if (const SceneObject* d = taggedDescendant(*c, tag)) return d;
  }
  return nullptr;
}

/// A place people stand at, with the nav mesh component it belongs to.
struct Place {
  std::string name;
  int floor = -1;
  Vec3 position;
  bool onMesh = false;
  int component = -1;
};

struct Levels {
  std::vector<Place> places;
  std::map<const DoorScript*, std::pair<int, int>> doorSides;  // indexes into places
  std::map<const KeyScript*, int> spotPlace;
  std::map<int, int> exitPlace;  // level -> place
  int start = -1;
};

int findRoot(std::vector<int>& parent, int i) {
  while (parent[static_cast<size_t>(i)] != i)
    i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
  return i;
}

int floorOf(const SceneObject& o, const game::DoorsManager& doors) {
  const Transform* roots[3] = {doors.floor0.get(), doors.floor1.get(), doors.floor2.get()};
  for (const SceneObject* p = &o; p; p = p->parent())
    for (int f = 0; f < 3; ++f)
      if (roots[f] && &roots[f]->gameObject() == p) return f;
  return -1;
}

void checkStructure(Check& check, game::DoorsManager& doors, game::KeysManager& keys,
                    game::HideoutManager& hideouts) {
  World& world = World::get();
  for (const char* tag : {game::tags::kPlayer, game::tags::kPlayerHead, game::tags::kMainCamera})
    if (!world.findWithTag(tag)) check.fail("scene", std::string("no object tagged \"") + tag + "\"");
  for (int level = 1; level <= 3; ++level) {
    const std::string tag = "Level" + std::to_string(level) + "Complete";
    SceneObject* exit = world.findWithTag(tag);
    if (!exit)
      check.fail("scene", "no exit volume tagged \"" + tag + "\"");
    else if (!hasTriggerCollider(*exit))
      check.fail(exit, "the exit volume has no trigger collider");
  }
  const std::vector<Ref<DoorScript>>* doorLists[3] = {&doors.doors0, &doors.doors1, &doors.doors2};
  const std::vector<Ref<KeyScript>>* keyLists[3] = {&keys.keys0, &keys.keys1, &keys.keys2};
  const std::vector<Ref<Transform>>* hideoutLists[3] = {&hideouts.hideouts0, &hideouts.hideouts1,
                                                        &hideouts.hideouts2};
  for (int f = 0; f < 3; ++f) {
    const std::string floor = "floor " + std::to_string(f);
    if (doorLists[f]->empty()) check.fail("DoorsManager", floor + " has no doors in its registry");
    if (keyLists[f]->empty()) check.fail("KeysManager", floor + " has no key spots in its registry");
    if (hideoutLists[f]->empty()) check.fail("HideoutManager", floor + " has no hideouts in its registry");
    for (const Ref<DoorScript>& ref : *doorLists[f]) {
      const DoorScript* d = ref.get();
      if (!d) continue;
      const SceneObject& o = d->gameObject();
      if (!o.compareTag(game::tags::kDoor) || !hasTriggerCollider(o))
        check.fail(&o, "the door has no trigger volume tagged \"Door\" on its object");
      if (!taggedDescendant(o, game::tags::kDoorIn)) check.fail(&o, "the door has no \"DoorIn\" child");
      if (!taggedDescendant(o, game::tags::kDoorOut)) check.fail(&o, "the door has no \"DoorOut\" child");
      if (!d->doorPositive && !d->doorNegative) check.fail(&o, "the door has no leaf");
      if (!d->doorway && !o.getComponentInChildren<NavObstacle>(true))
        check.fail(&o, "the door has no doorway obstacle");
    }
    for (const Ref<KeyScript>& ref : *keyLists[f]) {
      const KeyScript* k = ref.get();
      if (k && (!k->gameObject().compareTag(game::tags::kKey) || !hasTriggerCollider(k->gameObject())))
        check.fail(&k->gameObject(), "the key spot has no trigger volume tagged \"Key\"");
    }
  }
  for (HideoutScript* h : world.findObjectsOfType<HideoutScript>()) {
    const SceneObject& o = h->gameObject();
    if (!o.compareTag(game::tags::kHideout) || !hasTriggerCollider(o))
      check.fail(&o, "the hideout has no trigger volume tagged \"Hideout\" on its object");
    auto route = [&](const Ref<Transform>& r, const char* name, bool required) {
      const Transform* t = r.get();
      if (!t) {
        if (required) check.fail(&o, std::string("the hideout has no ") + name);
        return;
      }
      if (required && t->childCount() == 0) check.fail(&o, std::string(name) + " has no waypoints");
      for (int i = 0; i < t->childCount(); ++i)
        if (!t->child(i)->gameObject().getComponent<game::HideoutPoint>())
          check.fail(&t->child(i)->gameObject(),
                     "a waypoint of " + std::string(name) + " has no HideoutPoint");
    };
    route(h->routeIn, "routeIn", true);
    route(h->routeOut, "routeOut", true);
    route(h->routeOutAlt, "routeOutAlt", false);
  }
}

/// The placement's needs per floor: the spots it can choose and the doors it locks.
void checkLevelData(Check& check, game::DoorsManager& doors, game::KeysManager& keys) {
  auto pathLength = [](const KeyScript* k) { return static_cast<int>(k->pathFromOperatingRoom.size()); };
  auto floorNeeds = [&](int floor, const std::vector<Ref<KeyScript>>& spots, int minDoors) {
    const std::string name = "floor " + std::to_string(floor);
    std::vector<const KeyScript*> cards;
    if (floor == 0) {
      const KeyScript* longest = nullptr;
      for (const auto& s : spots)
        if (s && (!longest || pathLength(s.get()) > pathLength(longest))) longest = s.get();
      if (longest && pathLength(longest) > 0) cards.push_back(longest);
    } else {
      for (const auto& s : spots)
        if (s && pathLength(s.get()) >= minDoors) cards.push_back(s.get());
    }
    if (cards.empty()) {
      check.fail("KeysManager",
                 name + ": no key spot whose path holds " +
                     (floor == 0 ? std::string("a door") : std::to_string(minDoors) + " or more doors"));
      return;
    }
    for (const KeyScript* card : cards) {
      const DoorScript* inner = card->pathFromOperatingRoom.back().get();
      bool normal = false;
      for (const auto& s : spots) {
        if (!s) continue;
        bool through = false;
        for (const auto& d : s->pathFromOperatingRoom) through = through || d.get() == inner;
        normal = normal || !through;
      }
      if (!normal)
        check.fail(&card->gameObject(), "every key spot of " + name + " lies behind this spot's inner door");
    }
  };
  floorNeeds(2, keys.keys2, 2);
  floorNeeds(1, keys.keys1, 4);
  floorNeeds(0, keys.keys0, 1);
  auto hasDoor = [](const std::vector<Ref<DoorScript>>& list, bool DoorScript::*flag) {
    for (const auto& d : list)
      if (d && (*d).*flag) return true;
    return false;
  };
  if (!hasDoor(doors.doors2, &DoorScript::floorDoor))
    check.fail("DoorsManager", "floor 2: no door with floorDoor");
  if (!hasDoor(doors.doors1, &DoorScript::floorDoor))
    check.fail("DoorsManager", "floor 1: no door with floorDoor");
  if (!hasDoor(doors.doors1, &DoorScript::gameDoor))
    check.fail("DoorsManager", "floor 1: no door with gameDoor");
  if (keys.normalKeyModels.empty()) check.fail("KeysManager", "no normal key models");
  if (!keys.cardKeyModel) check.fail("KeysManager", "no card key model");
}

Vec3 standingPoint(const SceneObject& o) { return o.transform().position(); }

/// Every place the check walks between, and the doors' two sides.
Levels collectPlaces(game::DoorsManager& doors, game::KeysManager& keys) {
  Levels lv;
  World& world = World::get();
  auto add = [&](const std::string& name, int floor, Vec3 p) {
    lv.places.push_back({name, floor, p});
    return static_cast<int>(lv.places.size()) - 1;
  };
  if (SceneObject* player = world.findWithTag(game::tags::kPlayer))
    lv.start = add(player->path(), floorOf(*player, doors), standingPoint(*player));
  for (const auto* list : {&keys.keys0, &keys.keys1, &keys.keys2})
    for (const auto& k : *list)
      if (k)
        lv.spotPlace[k.get()] =
            add(k->gameObject().path(), floorOf(k->gameObject(), doors), standingPoint(k->gameObject()));
  for (int level = 1; level <= 3; ++level)
    if (SceneObject* exit = world.findWithTag("Level" + std::to_string(level) + "Complete"))
      lv.exitPlace[level] = add(exit->path(), floorOf(*exit, doors), standingPoint(*exit));
  for (HideoutScript* h : world.findObjectsOfType<HideoutScript>())
    if (const Transform* in = h->routeIn.get(); in && in->childCount() > 0)
      add(h->gameObject().path() + " (entry)", floorOf(h->gameObject(), doors), in->child(0)->position());
  for (const auto* list : {&doors.doors0, &doors.doors1, &doors.doors2})
    for (const auto& d : *list) {
      if (!d) continue;
      const SceneObject* in = taggedDescendant(d->gameObject(), game::tags::kDoorIn);
      const SceneObject* out = taggedDescendant(d->gameObject(), game::tags::kDoorOut);
      if (!in || !out) continue;
      int f = floorOf(d->gameObject(), doors);
      lv.doorSides[d.get()] = {add(in->path(), f, in->transform().position()),
                               add(out->path(), f, out->transform().position())};
    }
  for (Place& p : lv.places) {
    if (auto hit = NavMesh::get().samplePosition(p.position, kOnMesh)) {
      p.position = hit->position;
      p.onMesh = true;
    }
  }
  return lv;
}

void setDoorways(game::DoorsManager& doors, bool closed) {
  for (const auto* list : {&doors.doors0, &doors.doors1, &doors.doors2})
    for (const auto& d : *list) {
      if (!d) continue;
      NavObstacle* o =
          d->doorway ? d->doorway.get() : d->gameObject().getComponentInChildren<NavObstacle>(true);
      if (o) o->setEnabled(closed);
    }
}

bool walkable(const Vec3& from, const Vec3& to) {
  NavPath path;
  return NavMesh::get().findPath(from, to, path) == NavPathStatus::Complete;
}

/// With every door open, every place can be walked to from the start.
void checkReachable(Check& check, Levels& lv, game::DoorsManager& doors) {
  if (lv.start < 0) return;
  setDoorways(doors, false);
  const Place& start = lv.places[static_cast<size_t>(lv.start)];
  for (const Place& p : lv.places) {
    if (!p.onMesh)
      check.fail(p.name, "not on the navigation mesh");
    else if (&p != &start && !walkable(start.position, p.position))
      check.fail(p.name, "cannot be reached from the player's start with every door open");
  }
}

/// With every door shut, the places fall into rooms: the parts of the mesh the doors separate.
void findRooms(Levels& lv, game::DoorsManager& doors) {
  setDoorways(doors, true);
  const size_t n = lv.places.size();
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  for (size_t i = 0; i < n; ++i) {
    if (!lv.places[i].onMesh) continue;
    for (size_t j = i + 1; j < n; ++j) {
      if (!lv.places[j].onMesh ||
          findRoot(parent, static_cast<int>(i)) == findRoot(parent, static_cast<int>(j)))
        continue;
      if (walkable(lv.places[i].position, lv.places[j].position))
        parent[static_cast<size_t>(findRoot(parent, static_cast<int>(j)))] =
            findRoot(parent, static_cast<int>(i));
    }
  }
  for (size_t i = 0; i < n; ++i) lv.places[i].component = findRoot(parent, static_cast<int>(i));
  setDoorways(doors, false);
}

/// From the start, opening only doors whose keys are already reachable: is the level's exit reached?
bool solvable(const Levels& lv, const std::vector<DoorScript*>& allDoors, int level) {
  std::set<int> rooms{lv.places[static_cast<size_t>(lv.start)].component};
  std::set<const KeyScript*> held;
  const int exitRoom = lv.places[static_cast<size_t>(lv.exitPlace.at(level))].component;
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& [spot, place] : lv.spotPlace)
      if (spot->gameObject().activeSelf() && rooms.count(lv.places[static_cast<size_t>(place)].component))
        changed = held.insert(spot).second || changed;
    for (DoorScript* d : allDoors) {
      if (d->lockedForever) continue;
      if (d->locked && (!d->opensMe || !held.count(d->opensMe.get()))) continue;
      auto sides = lv.doorSides.find(d);
      if (sides == lv.doorSides.end()) continue;
      int a = lv.places[static_cast<size_t>(sides->second.first)].component;
      int b = lv.places[static_cast<size_t>(sides->second.second)].component;
      if (rooms.count(a) != rooms.count(b)) {
        rooms.insert(a);
        rooms.insert(b);
        changed = true;
      }
    }
  }
  return rooms.count(exitRoom) > 0;
}

/// Runs the real key placement `runs` times per level with seeds 1..runs and solves each outcome.
void checkLevels(Check& check, Levels& lv, game::DoorsManager& doors, game::KeysManager& keys, int runs) {
  game::GameManager* game = game::GameManager::Instance();
  if (!game || lv.start < 0) {
    check.fail("scene", "no GameManager or no player: the levels cannot be played through");
    return;
  }
  std::vector<DoorScript*> allDoors;
  for (const auto* list : {&doors.doors0, &doors.doors1, &doors.doors2})
    for (const auto& d : *list)
      if (d) allDoors.push_back(d.get());
  // What the scene says before any placement, to go back to before each run.
  struct DoorState {
    bool locked, lockedForever;
    Ref<KeyScript> opensMe;
  };
  std::vector<DoorState> saved;
  for (DoorScript* d : allDoors) saved.push_back({d->locked, d->lockedForever, d->opensMe});
  for (int level = 1; level <= 3; ++level) {
    if (!lv.exitPlace.count(level)) continue;
    int unsolved = 0, firstSeed = 0;
    for (int run = 1; run <= runs; ++run) {
      for (size_t i = 0; i < allDoors.size(); ++i) {
        allDoors[i]->locked = saved[i].locked;
        allDoors[i]->lockedForever = saved[i].lockedForever;
        allDoors[i]->opensMe = saved[i].opensMe;
      }
      for (const auto& [spot, place] : lv.spotPlace) spot->gameObject().setActive(true);
      Random::seed(static_cast<unsigned>(run));
      game->gameLevel = level;
      LogCapture log;
      keys.start();
      if (!log.lines.empty()) {
        check.fail("KeysManager", "level " + std::to_string(level) + ": " + log.lines.front().text);
        break;
      }
      if (!solvable(lv, allDoors, level) && unsolved++ == 0) firstSeed = run;
    }
    if (unsolved > 0)
      check.fail("Level" + std::to_string(level) + "Complete",
                 "level " + std::to_string(level) + " cannot be solved in " + std::to_string(unsolved) +
                     " of " + std::to_string(runs) + " key placements (first with seed " +
                     std::to_string(firstSeed) + ")");
  }
}

void summary(Check& check, const Levels& lv, game::DoorsManager& doors, game::KeysManager& keys) {
  const std::vector<Ref<DoorScript>>* doorLists[3] = {&doors.doors0, &doors.doors1, &doors.doors2};
  const std::vector<Ref<KeyScript>>* keyLists[3] = {&keys.keys0, &keys.keys1, &keys.keys2};
  std::vector<HideoutScript*> hideouts = World::get().findObjectsOfType<HideoutScript>();
  for (int f = 2; f >= 0; --f) {
    std::set<int> rooms;
    for (const Place& p : lv.places)
      if (p.floor == f && p.onMesh) rooms.insert(p.component);
    int hides = 0;
    for (HideoutScript* h : hideouts) hides += floorOf(h->gameObject(), doors) == f;
    check.out() << "floor " << f << ": " << rooms.size() << " rooms, " << doorLists[f]->size() << " doors, "
                << keyLists[f]->size() << " key spots, " << hides << " hideouts\n";
  }
}

}  // namespace

int checkContent(const CheckOptions& options, std::ostream& out) {
  Check check(out);
  Settings::openInMemory();
  startEngine();
  SceneFiles::useBuildList({options.scene});
  std::string error;
  // Woken but not started: nothing has been placed or locked yet.
  if (!World::get().loadSceneNow(0, &error)) {
    check.fail(options.scene, error);
    return check.failures();
  }
  auto* doors = game::DoorsManager::Instance();
  auto* keys = game::KeysManager::Instance();
  auto* hideouts = game::HideoutManager::Instance();
  if (!doors || !keys || !hideouts) {
    check.fail("scene", "the building needs a DoorsManager, a KeysManager and a HideoutManager");
    return check.failures();
  }
  checkStructure(check, *doors, *keys, *hideouts);
  checkDoorsAndHideouts(*doors, *hideouts,
                        [&](const std::string& at, const std::string& what) { check.fail(at, what); });
  checkLevelData(check, *doors, *keys);
  Levels lv = collectPlaces(*doors, *keys);
  checkReachable(check, lv, *doors);
  findRooms(lv, *doors);
  if (check.failures() == 0) checkLevels(check, lv, *doors, *keys, options.placementRuns);
  summary(check, lv, *doors, *keys);
  Settings::close();
  return check.failures();
}

}  // namespace nw::runner
