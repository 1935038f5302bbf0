#include "app/runner/content_check.h"

#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "app/runner/check_comfort.h"
#include "app/runner/check_doors_hideouts.h"
#include "app/runner/check_furniture.h"
#include "app/runner/check_menu.h"
#include "app/runner/check_monster.h"
#include "app/runner/check_player.h"
#include "app/runner/check_queries.h"
#include "app/runner/check_recap.h"
#include "app/runner/check_roster.h"
#include "app/runner/check_view.h"
#include "app/runner/engine_setup.h"
#include "app/runner/picture_check.h"
#include "engine/content/scene_file.h"
#include "engine/core/log.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/level/game_manager.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/hideout_manager.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::runner {
namespace {

using game::DoorScript;
using game::HideoutScript;
using game::KeyScript;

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

/// A place people stand at, with the nav mesh component it belongs to.
struct Place {
  std::string name;
  int floor = -1;
  Vec3 position;
  bool onMesh = false;
  int component = -1;
  /// Must be on the mesh and reachable with every door open (the ends of hideout paths are only placed).
  bool mustReach = true;
};

/// A hideout as a way between rooms: the player hides from its entry and may leave by the end of either
/// exit path, which for a wardrobe set in a wall lies in the room behind it.
struct HideoutWay {
  int entry = -1;
  std::vector<int> exits;  // indexes into places
};

struct Levels {
  std::vector<Place> places;
  std::map<const DoorScript*, std::pair<int, int>> doorSides;  // indexes into places
  std::map<KeyScript*, int> spotPlace;
  std::map<int, std::vector<int>> exitPlaces;  // level -> every exit volume of that level
  std::vector<HideoutWay> hideoutWays;
  int start = -1;
};

/// Every active object with `tag` under `o`, depth first.
void collectTagged(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.compareTag(tag)) out.push_back(&o);
  for (const auto& c : o.children()) collectTagged(*c, tag, out);
}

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
    else if (!isTriggerVolume(*exit))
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
    for (const Ref<KeyScript>& ref : *keyLists[f]) {
      const KeyScript* k = ref.get();
      if (k && (!k->gameObject().compareTag(game::tags::kKey) || !isTriggerVolume(k->gameObject())))
        check.fail(&k->gameObject(), "the key spot has no trigger volume tagged \"Key\"");
    }
  }
}

/// The placement's needs per floor: the spots it can choose and the doors it locks.
void checkLevelData(Check& check, game::DoorsManager& doors, game::KeysManager& keys) {
  for (int floor : {2, 1, 0}) {
    const std::string name = "floor " + std::to_string(floor);
    const std::vector<KeyScript*> cards = keys.cardSpotChoices(floor);
    if (cards.empty())
      check.fail("KeysManager", name + ": no key spot whose path holds " +
                                    (floor == 0 ? std::string("a door")
                                                : std::to_string(floor == 2 ? 2 : 4) + " or more doors"));
    for (KeyScript* card : cards)
      if (keys.normalSpotChoices(floor, *card).empty())
        check.fail(&card->gameObject(), "every key spot of " + name + " lies behind this spot's inner door");
  }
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
  for (int level = 1; level <= 3; ++level) {
    std::vector<SceneObject*> exits;
    for (SceneObject* root : world.allRoots())
      collectTagged(*root, "Level" + std::to_string(level) + "Complete", exits);
    for (SceneObject* exit : exits)
      lv.exitPlaces[level].push_back(add(exit->path(), floorOf(*exit, doors), standingPoint(*exit)));
  }
  for (HideoutScript* h : world.findObjectsOfType<HideoutScript>()) {
    const Transform* in = h->routeIn.get();
    if (!in || in->childCount() == 0) continue;
    const int floor = floorOf(h->gameObject(), doors);
    HideoutWay way{add(h->gameObject().path() + " (entry)", floor, in->child(0)->position()), {}};
    for (const Ref<Transform>& route : {h->routeOut, h->routeOutAlt})
      if (const Transform* out = route.get(); out && out->childCount() > 0) {
        way.exits.push_back(
            add(out->gameObject().path() + " (end)", floor, out->child(out->childCount() - 1)->position()));
        lv.places.back().mustReach = false;
      }
    lv.hideoutWays.push_back(way);
  }
  for (const auto* list : {&doors.doors0, &doors.doors1, &doors.doors2})
    for (const auto& d : *list) {
      if (!d) continue;
      // The approach volumes are the door's direct children (the door structure check says so).
      const SceneObject* in = d->gameObject().findChildWithTag(game::tags::kDoorIn);
      const SceneObject* out = d->gameObject().findChildWithTag(game::tags::kDoorOut);
      if (!in || !out) continue;
      int f = floorOf(d->gameObject(), doors);
      lv.doorSides[d.get()] = {add(in->path(), f, in->transform().position()),
                               add(out->path(), f, out->transform().position())};
    }
  for (Place& p : lv.places) {
    // Sampled from the floor under the place: on stacked floors a point at eye height can lie nearer to the
    // floor above than to its own.
    Vec3 from = p.position;
    if (auto floor = Physics::raycast(p.position, Vec3{0, -1, 0}, kOnMesh + 1.0f)) from = floor->point;
    if (auto hit = NavMesh::get().samplePosition(from, kOnMesh)) {
      p.position = hit->position;
      p.onMesh = true;
    }
  }
  return lv;
}

/// With every door open, every place can be walked to from the start.
void checkReachable(Check& check, Levels& lv, game::DoorsManager& doors) {
  if (lv.start < 0) return;
  setDoorways(doors, false);
  const Place& start = lv.places[static_cast<size_t>(lv.start)];
  for (const Place& p : lv.places) {
    if (!p.mustReach) continue;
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

/// The building as the key placement's proofs see it: rooms, the doors between them, the hideouts that let
/// the player out into another room, where the key spots and the exits lie.
struct RoomMap {
  struct Door {
    DoorScript* door = nullptr;
    int a = -1, b = -1;  // rooms
  };
  struct Spot {
    KeyScript* spot = nullptr;
    int floor = -1, room = -1;
  };
  int rooms = 0;
  int start = -1;
  std::vector<Door> doors;
  std::vector<std::pair<int, int>> backWays;  // from a hideout's entry room into a room it lets out into
  std::vector<Spot> spots;
  std::vector<int> hideoutRooms;          // the room each hideout is entered from
  std::map<int, std::vector<int>> exits;  // level -> rooms
};

RoomMap roomMap(const Levels& lv, const std::vector<DoorScript*>& allDoors) {
  RoomMap map;
  std::map<int, int> dense;
  auto room = [&](int place) {
    if (place < 0) return -1;
    const Place& p = lv.places[static_cast<size_t>(place)];
    if (!p.onMesh) return -1;
    return dense.emplace(p.component, static_cast<int>(dense.size())).first->second;
  };
  map.start = room(lv.start);
  for (DoorScript* d : allDoors)
    if (auto sides = lv.doorSides.find(d); sides != lv.doorSides.end())
      map.doors.push_back({d, room(sides->second.first), room(sides->second.second)});
  for (const HideoutWay& way : lv.hideoutWays) {
    const int entry = room(way.entry);
    map.hideoutRooms.push_back(entry);
    for (int exit : way.exits)
      if (entry >= 0 && room(exit) >= 0 && entry != room(exit)) map.backWays.emplace_back(entry, room(exit));
  }
  for (const auto& [spot, place] : lv.spotPlace)
    map.spots.push_back({spot, lv.places[static_cast<size_t>(place)].floor, room(place)});
  for (const auto& [level, places] : lv.exitPlaces)
    for (int place : places) map.exits[level].push_back(room(place));
  map.rooms = static_cast<int>(dense.size());
  return map;
}

/// What each door of the map asks of the player, as the placement left it: the spot whose key opens it (an
/// index into the map's spots), nothing (kOpen), or more than can be had (kNever).
constexpr int kOpen = -1;
constexpr int kNever = -2;

std::vector<int> gatesOf(const RoomMap& map) {
  std::vector<int> gates;
  for (const RoomMap::Door& d : map.doors) {
    int gate = d.door->locked || d.door->lockedForever ? kNever : kOpen;
    if (d.door->locked && !d.door->lockedForever)
      for (size_t i = 0; i < map.spots.size(); ++i)
        if (map.spots[i].spot == d.door->opensMe.get()) gate = static_cast<int>(i);
    gates.push_back(gate);
  }
  return gates;
}

/// The rooms the player gets to from the start, taking every key of `present` on the way and opening a
/// locked door once its key is held. The door at index `shut` stays closed whatever keys are held. With
/// `backWays` the player also leaves hideouts on their far side.
std::vector<char> reach(const RoomMap& map, const std::vector<int>& gates, const std::vector<char>& present,
                        int shut, bool backWays) {
  std::vector<char> rooms(static_cast<size_t>(map.rooms), 0), held(map.spots.size(), 0);
  if (map.start < 0) return rooms;
  rooms[static_cast<size_t>(map.start)] = 1;
  auto in = [&](int room) { return room >= 0 && rooms[static_cast<size_t>(room)]; };
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < map.spots.size(); ++i)
      if (present[i] && !held[i] && in(map.spots[i].room)) held[i] = changed = true;
    for (size_t i = 0; i < map.doors.size(); ++i) {
      const RoomMap::Door& d = map.doors[i];
      const int gate = gates[i];
      if (static_cast<int>(i) == shut || gate == kNever || (gate >= 0 && !held[static_cast<size_t>(gate)]) ||
          d.a < 0 || d.b < 0 || in(d.a) == in(d.b))
        continue;
      rooms[static_cast<size_t>(d.a)] = rooms[static_cast<size_t>(d.b)] = 1;
      changed = true;
    }
    if (backWays)
      for (const auto& [from, to] : map.backWays)
        if (in(from) && !in(to)) rooms[static_cast<size_t>(to)] = changed = true;
  }
  return rooms;
}

/// The card and normal spot chosen on each floor in play, floor 2 first.
struct Placement {
  struct Floor {
    int floor;
    KeyScript* card;
    KeyScript* normal;
  };
  std::vector<Floor> floors;

  std::string describe() const {
    std::string out;
    for (const Floor& f : floors)
      out += (out.empty() ? "" : "; ") + std::string("card key at ") + f.card->gameObject().name() +
             ", normal key at " + f.normal->gameObject().name();
    return out;
  }
};

/// Failures of one level, gathered over its placements: one line each, with how often and where first.
class LevelFailures {
 public:
  void add(const std::string& where, const std::string& what, const Placement& placement) {
    auto [it, fresh] = found_.try_emplace(where + "\n" + what, Found{where, what, 0, placement.describe()});
    if (fresh) order_.push_back(&it->second);
    ++it->second.count;
  }
  void report(Check& check, int placements) const {
    for (const Found* f : order_)
      check.fail(f->where, f->what + " (in " + std::to_string(f->count) + " of " +
                               std::to_string(placements) + " key placements; first: " + f->first + ")");
  }
  bool empty() const { return order_.empty(); }

 private:
  struct Found {
    std::string where, what;
    int count;
    std::string first;
  };
  std::map<std::string, Found> found_;
  std::vector<const Found*> order_;
};

/// Proves one placement of `level`, the doors already locked by it: the level can be won through the doors
/// alone, and every lock the placement set is needed even by a player who also slips out of hideouts into
/// the rooms behind them. A door locked with a normal key guards the floor's card key; a door locked with a
/// card key guards the level's exit; a door locked for good (the main entrance at level 2) keeps the rooms
/// behind it out of reach.
void provePlacement(const RoomMap& map, int level, const Placement& placement,
                    const std::vector<char>& present, const std::vector<char>& lockedBefore,
                    LevelFailures& failures) {
  const std::vector<int> gates = gatesOf(map);
  const std::vector<int>& exits = map.exits.at(level);
  auto anyExit = [&](const std::vector<char>& rooms) {
    for (int r : exits)
      if (r >= 0 && rooms[static_cast<size_t>(r)]) return true;
    return false;
  };
  const std::string levelName = "level " + std::to_string(level);
  if (!anyExit(reach(map, gates, present, -1, false))) {
    failures.add("Level" + std::to_string(level) + "Complete", levelName + " cannot be won", placement);
    return;
  }
  for (size_t i = 0; i < map.doors.size(); ++i) {
    const DoorScript* door = map.doors[i].door;
    if (lockedBefore[i] || (!door->locked && !door->lockedForever)) continue;
    const std::string where = door->gameObject().path();
    if (door->lockedForever) {
      const std::vector<char> rooms = reach(map, gates, present, -1, true);
      const RoomMap::Door& d = map.doors[i];
      if (d.a >= 0 && d.b >= 0 && rooms[static_cast<size_t>(d.a)] && rooms[static_cast<size_t>(d.b)])
        failures.add(
            where,
            levelName + ": the main entrance is locked for good, yet the rooms behind it can be reached",
            placement);
      continue;
    }
    const std::vector<char> rooms = reach(map, gates, present, static_cast<int>(i), true);
    const Placement::Floor* guarded = nullptr;
    for (const Placement::Floor& f : placement.floors)
      if (door->opensMe.get() == f.normal) guarded = &f;
    if (guarded) {
      for (const RoomMap::Spot& s : map.spots)
        if (s.spot == guarded->card && s.room >= 0 && rooms[static_cast<size_t>(s.room)])
          failures.add(where,
                       levelName + ": the card key at " + guarded->card->gameObject().name() +
                           " can be reached with its inner door, this one, shut",
                       placement);
    } else if (anyExit(rooms)) {
      failures.add(where, levelName + " can be won with this door shut, though a card key locks it",
                   placement);
    }
  }
}

/// A key spot in a room with one way out has a hideout in that room: a player chased in there while taking
/// the key has nowhere else to go.
void checkDeadEnds(Check& check, const RoomMap& map) {
  std::vector<int> waysOut(static_cast<size_t>(map.rooms), 0);
  for (const RoomMap::Door& d : map.doors)
    for (int r : {d.a, d.b})
      if (r >= 0 && d.a != d.b) ++waysOut[static_cast<size_t>(r)];
  for (const auto& [from, to] : map.backWays) ++waysOut[static_cast<size_t>(from)];
  for (const RoomMap::Spot& s : map.spots) {
    if (s.room < 0 || waysOut[static_cast<size_t>(s.room)] > 1) continue;
    if (std::find(map.hideoutRooms.begin(), map.hideoutRooms.end(), s.room) != map.hideoutRooms.end())
      continue;
    check.fail(s.spot->gameObject().path(),
               "a key spot in a room with one way out and no hideout: a player chased in there is caught");
  }
}

/// Every key placement of every level, enumerated: on each floor in play every card spot the placement may
/// choose, with every normal spot it may choose for it. Each is locked by the placement's own code and
/// proved (provePlacement).
void checkLevels(Check& check, Levels& lv, game::DoorsManager& doors, game::KeysManager& keys) {
  game::GameManager* game = game::GameManager::Instance();
  if (!game || lv.start < 0) {
    check.fail("scene", "no GameManager or no player: the levels cannot be played through");
    return;
  }
  std::vector<DoorScript*> allDoors;
  for (const auto* list : {&doors.doors0, &doors.doors1, &doors.doors2})
    for (const auto& d : *list)
      if (d) allDoors.push_back(d.get());
  const RoomMap map = roomMap(lv, allDoors);
  checkDeadEnds(check, map);
  // What the scene says before any placement, to go back to before each one.
  struct DoorState {
    bool locked, lockedForever;
    Ref<KeyScript> opensMe;
  };
  std::vector<DoorState> saved;
  for (DoorScript* d : allDoors) saved.push_back({d->locked, d->lockedForever, d->opensMe});
  auto restore = [&] {
    for (size_t i = 0; i < allDoors.size(); ++i) {
      allDoors[i]->locked = saved[i].locked;
      allDoors[i]->lockedForever = saved[i].lockedForever;
      allDoors[i]->opensMe = saved[i].opensMe;
    }
  };
  std::vector<char> lockedBefore;
  for (const RoomMap::Door& d : map.doors) lockedBefore.push_back(d.door->locked || d.door->lockedForever);

  std::vector<Placement::Floor> pairs[3];
  for (int floor : {2, 1, 0})
    for (KeyScript* card : keys.cardSpotChoices(floor))
      for (KeyScript* normal : keys.normalSpotChoices(floor, *card))
        pairs[floor].push_back({floor, card, normal});

  for (int level = 1; level <= 3; ++level) {
    if (!map.exits.count(level)) continue;
    std::vector<int> floors{2};
    if (level >= 2) floors.push_back(1);
    if (level >= 3) floors.push_back(0);
    LevelFailures failures;
    int placements = 0;
    bool placementFailed = false;
    Placement placement;
    // Depth-first over the floors in play, one chosen pair per floor.
    std::function<void(size_t)> place = [&](size_t depth) {
      if (placementFailed) return;
      if (depth < floors.size()) {
        for (const Placement::Floor& pair : pairs[floors[depth]]) {
          placement.floors.push_back(pair);
          place(depth + 1);
          placement.floors.pop_back();
        }
        return;
      }
      ++placements;
      restore();
      LogCapture log;
      for (const Placement::Floor& f : placement.floors) keys.lockFloor(level, f.floor, *f.card, *f.normal);
      if (!log.lines.empty()) {
        check.fail("KeysManager", "level " + std::to_string(level) + ": " + log.lines.front().text);
        placementFailed = true;
        return;
      }
      // The two chosen spots of each floor in play hold keys; the spots of the other floors stay as the scene
      // has them.
      std::vector<char> present;
      for (const RoomMap::Spot& s : map.spots) {
        bool inPlay = false, chosen = false;
        for (const Placement::Floor& f : placement.floors) {
          inPlay = inPlay || f.floor == s.floor;
          chosen = chosen || s.spot == f.card || s.spot == f.normal;
        }
        present.push_back(!inPlay || chosen);
      }
      provePlacement(map, level, placement, present, lockedBefore, failures);
    };
    place(0);
    if (placementFailed) break;
    failures.report(check, placements);
    if (failures.empty())
      check.out() << "level " << level << ": " << placements
                  << " key placements, every one can be won and needs every lock it sets\n";
  }
  restore();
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
  reportMissingPictures([&](const SceneObject& o, const std::string& what) { check.fail(&o, what); });
  checkStructure(check, *doors, *keys, *hideouts);
  checkDoorsAndHideouts(*doors, *hideouts,
                        [&](const SceneObject* where, const std::string& what) { check.fail(where, what); });
  checkFurniture(*doors, [&](const SceneObject* where, const std::string& what) { check.fail(where, what); });
  checkPlayer([&](const SceneObject* where, const std::string& what) { check.fail(where, what); });
  checkView(*doors, [&](const SceneObject* where, const std::string& what) { check.fail(where, what); });
  checkComfort(true, [&](const SceneObject* where, const std::string& what) { check.fail(where, what); });
  checkRecap([&](const SceneObject* where, const std::string& what) { check.fail(where, what); });
  checkLevelData(check, *doors, *keys);
  Levels lv = collectPlaces(*doors, *keys);
  checkReachable(check, lv, *doors);
  findRooms(lv, *doors);
  if (check.failures() == 0) checkLevels(check, lv, *doors, *keys);
  summary(check, lv, *doors, *keys);
  checkRoster([&](const SceneObject* where, const std::string& what) { check.fail(where, what); });
  checkMonster(options.monsterTemplate, captionedClips(),
               [&](const SceneObject* where, const std::string& what) { check.fail(where, what); });
  checkMenu(options.menuScene,
            [&](const SceneObject* where, const std::string& what) { check.fail(where, what); });
  Settings::close();
  return check.failures();
}

}  // namespace nw::runner
