/*
 * Turns the monster letters of the floor plans, with their sidecar entries, into the scene's
 * monster objects in two steps. readMonsterCast runs readFloor on floors 2, 1 and 0, which checks
 * the entries against the cells and gathers candidates, volumes and wanderers in one MonsterCast.
 * monstersRoot then builds the JSON from that cast without repeating the checks, so it belongs
 * after a successful read. Objects refer to each other by ids that idOf makes from floor and cell,
 * written with an "@" in front.
 */
#include "tools/building/monster_cast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include "tools/building/scene_parts.h"

namespace nw::building {
namespace {

/// The close-up camera: this far in front of the monster, at this height, looking back at its face.
constexpr float kCloseUpDistance = 2.2f;
// Measured in the monster's own frame, because the camera is written as its child and so turns
// with its facing.
constexpr float kCloseUpHeight = 1.65f;
constexpr float kCloseUpFieldOfView = 60;
constexpr const char* kGirlClip = "girl_laugh";

// The keys candidate() reads from a greeting's entry. readFloor refuses any other key, so a
// misspelt one is reported rather than ignored, and a new value must be added both here and in
// candidate().
const std::set<std::string> kGreetingKeys = {
    "facing", "minFOV", "delayBeforeActivation", "shouldActivateBody", "playerEndRotationY",
    "brain",  "audio"};

std::string cellKey(Cell c) { return std::to_string(c.col) + "," + std::to_string(c.row); }

// The trailing %c catches leftovers: "3,4" converts two fields and passes, "3,4x" converts three
// and fails. On failure `c` may already be partly overwritten.
bool parseCell(const std::string& key, Cell& c) {
  char tail = 0;
  return std::sscanf(key.c_str(), "%d,%d%c", &c.col, &c.row, &tail) == 2;
}

// For example, kind "greet", floor 1 and column 12, row 5 give "greet1_12_5". The floor and cell
// keep ids of one kind distinct across the building.
std::string idOf(const char* kind, int floor, Cell c) {
  return std::string(kind) + std::to_string(floor) + "_" + std::to_string(c.col) + "_" +
         std::to_string(c.row);
}

/// Runs of 4-adjacent cells of `letter`, each in plan order (its first cell the first in reading order).
std::vector<std::vector<Cell>> runsOf(const Floor& f, char letter) {
  std::vector<std::vector<Cell>> runs;
  std::set<Cell> seen;
  for (int r = 0; r < f.depth(); ++r)
    for (int c = 0; c < f.width(); ++c) {
      if (f.at(c, r) != letter || seen.count({c, r})) continue;
      std::vector<Cell> run;
      std::deque<Cell> todo{{c, r}};
      // Cells are marked when queued, not when taken out, so a cell reached from two neighbours
      // enters the run once.
      seen.insert({c, r});
      while (!todo.empty()) {
        Cell k = todo.front();
        todo.pop_front();
        run.push_back(k);
        for (Cell d : {Cell{0, -1}, Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}}) {
          Cell n{k.col + d.col, k.row + d.row};
          // No bounds check is needed here, since Floor::at answers a blank for a position off the
          // plan.
          if (f.at(n.col, n.row) == letter && seen.insert(n).second) todo.push_back(n);
        }
      }
      // The flood fill collects cells by distance from its start, so they are put into reading
      // order here. Cell's own ordering compares the column first, hence the explicit row and
      // column pair.
      std::sort(run.begin(), run.end(), [](Cell a, Cell b) {
        return std::pair{a.row, a.col} < std::pair{b.row, b.col};
      });
      runs.push_back(run);
    }
  return runs;
}

/// The entries of `section` in the floor's sidecar; each key must be a cell of `letter` (or of a run of it,
/// when `runs` is given, and then the entry is filed under the run's first cell).
bool sectionEntries(const Floor& f, const Json& side, const char* section, char letter,
                    const std::vector<std::vector<Cell>>* runs, std::map<Cell, Json>& out,
                    std::string& error) {
  const std::string where = "floor" + std::to_string(f.number) + ".json: " + section;
  // A missing section counts as an empty one, so a floor needs no entry for its monsters.
  const Json entries = side.value(section, Json::object());
  if (!entries.is_object()) return error = where + ": expected an object", false;
  for (auto& [key, value] : entries.items()) {
    Cell c;
    // A key that lies off the plan is refused here too, because it reads as a blank.
    if (!parseCell(key, c) || f.at(c.col, c.row) != letter)
      return error =
                 where + ": \"" + key + "\" is not the column,row of a '" + std::string(1, letter) + "' cell",
             false;
    if (!value.is_object()) return error = where + ": \"" + key + "\": expected an object", false;
    // With Z cells at 4,2 and 5,2 in one run, an entry keyed "5,2" is filed under 4,2, where
    // readFloor looks it up. If two keys name cells of the same run, the one visited later
    // replaces the other.
    if (runs)
      for (const auto& run : *runs)
        if (std::find(run.begin(), run.end(), c) != run.end()) c = run.front();
    out[c] = value;
  }
  return true;
}

/// Yaw in degrees that looks from `from` towards `to` (0 along +z, 90 along +x).
float yawTowards(Point from, Point to) {
  // The x difference goes first in atan2 so that +z is zero: a target one metre along +x gives
  // atan2(1, 0), which is 90 degrees. Two equal points give 0.
  return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / 3.14159265f;
}

// The mean of the cells' centres, which for a bent run can fall outside its cells. `cells` must
// not be empty, as the sum is divided by their number; runs from runsOf hold at least one.
Point centreOf(const Floor& f, const std::vector<Cell>& cells) {
  Point sum{0, f.elevation, 0};
  for (Cell c : cells) {
    Point p = cellCentre(f, c);
    sum.x += p.x, sum.z += p.z;
  }
  const float n = static_cast<float>(cells.size());
  return {sum.x / n, f.elevation, sum.z / n};
}

// Collects the G and X cells first and the volumes after them, because a Z run without a list
// takes the ids of all the floor's candidates. What was added to `out` before an error stays
// there.
bool readFloor(const Floor& f, MonsterCast& out, std::string& error) {
  const std::string label = "floor" + std::to_string(f.number) + ".json";
  // Parsing with exceptions off yields a discarded value for broken text, which the object check
  // below turns into an error.
  const Json side = Json::parse(f.sidecar, nullptr, false);
  if (!side.is_object()) return error = label + ": not a JSON object", false;

  std::map<Cell, Json> greetings, wanderers, wakeUps, girls;
  const auto zRuns = runsOf(f, 'Z'), yRuns = runsOf(f, 'Y');
  if (!sectionEntries(f, side, "greetings", 'G', nullptr, greetings, error) ||
      !sectionEntries(f, side, "wanderers", 'X', nullptr, wanderers, error) ||
      !sectionEntries(f, side, "wakeUps", 'Z', &zRuns, wakeUps, error) ||
      !sectionEntries(f, side, "girls", 'Y', &yRuns, girls, error))
    return false;

  std::vector<std::string> floorCandidates;
  for (int r = 0; r < f.depth(); ++r)
    for (int c = 0; c < f.width(); ++c) {
      if (f.at(c, r) == 'G') {
        Greeting g{f.number, {c, r}, idOf("greet", f.number, {c, r}), Json::object()};
        // Without an entry the values stay an empty object, and candidate() falls back to its
        // defaults.
        if (auto it = greetings.find(g.cell); it != greetings.end()) g.values = it->second;
        for (auto& [key, value] : g.values.items())
          if (!kGreetingKeys.count(key))
            return error = label + ": greetings: \"" + cellKey(g.cell) + "\": unknown value \"" + key + "\"",
                   false;
        floorCandidates.push_back(g.id);
        out.greetings.push_back(g);
      } else if (f.at(c, r) == 'X') {
        Wanderer w{f.number, {c, r}, Json::object()};
        // Wanderer keys are not checked against a list; wanderer() hands them on unchanged as
        // overrides.
        if (auto it = wanderers.find(w.cell); it != wanderers.end()) w.values = it->second;
        out.wanderers.push_back(w);
      }
    }

  for (const auto& run : zRuns) {
    WakeUpVolume v{f.number, run, idOf("wakeup", f.number, run.front()), {}, false, {}};
    const auto it = wakeUps.find(run.front());
    // A missing list and an empty one differ: the first wakes the whole floor, while "candidates":
    // [] leaves nothing to wake and ends in the error below.
    if (it == wakeUps.end() || !it->second.contains("candidates")) {
      v.correspondents = floorCandidates;
    } else {
      const Json& list = it->second["candidates"];
      if (!list.is_array())
        return error = label + ": wakeUps: \"" + cellKey(run.front()) + "\": candidates: expected an array",
               false;
      for (const Json& k : list) {
        Cell c;
        // The letter is looked up on this floor's plan, so a volume cannot list a candidate of
        // another floor, and the id built from the cell is one made in the loop above.
        if (!k.is_string() || !parseCell(k.get<std::string>(), c) || f.at(c.col, c.row) != 'G')
          return error = label + ": wakeUps: \"" + cellKey(run.front()) + "\": " + k.dump() +
                         " is not the column,row of a candidate of this floor",
                 false;
        v.correspondents.push_back(idOf("greet", f.number, c));
      }
    }
    if (v.correspondents.empty())
      return error = label + ": the wake-up volume at " + cellKey(run.front()) + " has no candidate to wake",
             false;
    out.volumes.push_back(v);
  }
  for (const auto& run : yRuns) {
    // The only correspondent is the id that girl() gives its object, so this kind of volume needs
    // no G cell on the floor.
    WakeUpVolume v{
        f.number, run,      idOf("girlwakeup", f.number, run.front()), {idOf("girl", f.number, run.front())},
        true,     kGirlClip};
    if (auto it = girls.find(run.front()); it != girls.end()) v.clip = it->second.value("clip", kGirlClip);
    out.volumes.push_back(v);
  }
  return true;
}

/// The volume that first lists `id` on its floor, or null.
const WakeUpVolume* firstListing(const MonsterCast& cast, const std::string& id) {
  // Volumes stand in the order readFloor found them, so where several list a candidate, the one
  // whose first cell comes earliest in the plan decides its facing.
  for (const WakeUpVolume& v : cast.volumes)
    if (std::find(v.correspondents.begin(), v.correspondents.end(), id) != v.correspondents.end()) return &v;
  return nullptr;
}

Json candidate(const Building& b, const MonsterCast& cast, const Greeting& g) {
  const Floor& f = b.floors[static_cast<size_t>(g.floor)];
  const Point at = cellCentre(f, g.cell);
  const WakeUpVolume* volume = firstListing(cast, g.id);
  const Point from = volume ? centreOf(f, volume->cells) : Point{at.x, at.y, at.z - 1};
  // The two yaws are overridden separately: a sidecar "facing" turns the monster but leaves the
  // player's default yaw as computed.
  const float facing = g.values.value("facing", yawTowards(at, from));
  const float playerYaw = g.values.value("playerEndRotationY", yawTowards(from, at));
  Json brain = g.values.value("brain", Json::object());
  // Written after the sidecar's fields are copied, so the floor of the plan wins over a
  // "myMainFloor" given there.
  brain["myMainFloor"] = g.floor;
  Json overrides = {{"MonsterMind", brain}};
  if (g.values.contains("audio")) overrides["MonsterAudio"] = g.values["audio"];
  const std::string closeUp = g.id + "_closeup";
  // Both the monster and its MonsterGreet start switched off. The close-up camera sits on the
  // child's +z side, in front of the face, and its half turn makes it look back.
  return {
      {"template", "monster"},
      {"name", g.id},
      {"id", g.id},
      {"active", false},
      {"transform", {{"position", vec(at.x, at.y, at.z)}, {"rotation", vec(0, facing, 0)}}},
      {"components", Json::array({{{"type", "MonsterGreet"},
                                   {"enabled", false},
                                   {"brain", "@" + g.id},
                                   {"zoomerCam", "@" + closeUp},
                                   {"minFOV", g.values.value("minFOV", 30.0f)},
                                   {"playerEndRotationY", playerYaw},
                                   {"delayBeforeActivation", g.values.value("delayBeforeActivation", 1.0f)},
                                   {"shouldActivateBody", g.values.value("shouldActivateBody", false)}}})},
      {"overrides", overrides},
      {"children",
       Json::array({{{"name", "CloseUp"},
                     {"id", closeUp},
                     {"active", false},
                     {"transform",
                      {{"position", vec(0, kCloseUpHeight, kCloseUpDistance)}, {"rotation", vec(0, 180, 0)}}},
                     {"components", Json::array({{{"type", "Camera"},
                                                  {"fieldOfView", kCloseUpFieldOfView},
                                                  {"nearClipPlane", 0.05f},
                                                  {"farClipPlane", 40},
                                                  {"display", true},
                                                  {"depth", 1}}})}}})}};
}

Json volumeObject(const Building& b, const WakeUpVolume& v) {
  const Floor& f = b.floors[static_cast<size_t>(v.floor)];
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (Cell c : v.cells) {
    Point p = cellCentre(f, c);
    minX = std::min(minX, p.x - 0.5f), maxX = std::max(maxX, p.x + 0.5f);
    minZ = std::min(minZ, p.z - 0.5f), maxZ = std::max(maxZ, p.z + 0.5f);
  }
  Json targets = Json::array();
  for (const std::string& id : v.correspondents) targets.push_back("@" + id);
  return {
      {"name", v.id},
      {"id", v.id},
      {"tag", "MonsterWakeUp"},
      {"layer", kIgnoreRaycast},
      {"transform", {{"position", vec((minX + maxX) * 0.5f, f.elevation + 1, (minZ + maxZ) * 0.5f)}}},
      {"components",
       Json::array(
           {{{"type", "MonsterWakeUp"}, {"correspondents", targets}},
            {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec(maxX - minX, 2, maxZ - minZ)}}})}};
}

Json girl(const Building& b, const WakeUpVolume& v) {
  const Floor& f = b.floors[static_cast<size_t>(v.floor)];
  const Point p = centreOf(f, v.cells);
  // Called only for volumes marked `girl`, whose list holds exactly this one id; the volume's
  // reference to it resolves to the object made here.
  const std::string& id = v.correspondents.front();
  return {{"name", id},
          {"id", id},
          {"transform", {{"position", vec(p.x, f.elevation + 1.5f, p.z)}}},
          {"components", Json::array({{{"type", "AudioSource"},
                                       {"clip", v.clip},
                                       {"spatialBlend", 1},
                                       {"minDistance", 4},
                                       {"maxDistance", 40}},
                                      {{"type", "GirlGreetSpecial"}}})}};
}

Json wanderer(const Building& b, const Wanderer& w) {
  const Floor& f = b.floors[static_cast<size_t>(w.floor)];
  const Point p = cellCentre(f, w.cell);
  Json o = {{"template", "wanderer"},
            {"name", idOf("wanderer", w.floor, w.cell)},
            {"transform", {{"position", vec(p.x, p.y, p.z)}}}};
  // Overrides are written only when the sidecar gives some, leaving the template's own values
  // otherwise.
  if (!w.values.empty()) o["overrides"] = {{"MonsterWanderAI", w.values}};
  return o;
}

}  // namespace

// Floors are indexed by number, so `b.floors` must hold at least three, with floor N at index N.
// After a failure `out` may hold part of the cast.
bool readMonsterCast(const Building& b, MonsterCast& out, std::string& error) {
  out = MonsterCast{};
  for (int fl = 2; fl >= 0; --fl)
    if (!readFloor(b.floors[static_cast<size_t>(fl)], out, error)) return false;
  return true;
}

Json monstersRoot(const Building& b, const MonsterCast& cast) {
  Json roster = {{"type", "MonstersManager"}};
  for (int fl = 2; fl >= 0; --fl) {
    Json list = Json::array();
    for (const Greeting& g : cast.greetings)
      if (g.floor == fl) list.push_back("@" + g.id);
    // Each of the three floors gets its key, with an empty list where it has no candidates.
    roster["floor" + std::to_string(fl)] = list;
  }
  Json children = Json::array();
  for (const Greeting& g : cast.greetings) children.push_back(candidate(b, cast, g));
  for (const WakeUpVolume& v : cast.volumes) {
    // A Y run yields two objects, the sound source and the trigger volume that points at it.
    if (v.girl) children.push_back(girl(b, v));
    children.push_back(volumeObject(b, v));
  }
  for (const Wanderer& w : cast.wanderers) children.push_back(wanderer(b, w));
  return {{"name", "Monsters"}, {"components", Json::array({roster})}, {"children", children}};
}

}  // namespace nw::building
