#pragma once
// The building's monsters as the plans place them:
//
//   G  a greeting candidate: a monster from templates/monster.json stands there, hidden, its brain off
//   Z  a wake-up volume: a run of adjacent Z cells is one volume, tagged "MonsterWakeUp"
//   Y  the girl's scare: a run of Y cells is a wake-up volume that sets off a GirlGreetSpecial
//   X  a wanderer from templates/wanderer.json
//
// What a cell cannot say comes from the floor's sidecar, keyed "COL,ROW" as the doors are:
//
//   "greetings": {"COL,ROW": {"facing", "minFOV", "delayBeforeActivation", "shouldActivateBody",
//                             "playerEndRotationY", "brain": {MonsterMind fields}, "audio": {MonsterAudio
//                             fields}}}
//   "wakeUps":   {"COL,ROW" (any cell of the run): {"candidates": ["COL,ROW", ...]}}
//   "girls":     {"COL,ROW" (any cell of the run): {"clip": "..."}}
//   "wanderers": {"COL,ROW": {MonsterWanderAI fields}}
//
// A volume without a "candidates" list wakes every candidate of its floor. A candidate faces the centre of
// the first volume that lists it, and the player, there, is turned to face it, unless the sidecar says
// otherwise.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/building/building.h"

namespace nw::building {

struct Greeting {
  int floor = 0;
  Cell cell;
  std::string id;
  nlohmann::json values = nlohmann::json::object();
};

struct WakeUpVolume {
  int floor = 0;
  std::vector<Cell> cells;
  std::string id;
  /// Ids of what it sets off: candidates of its floor, or the girl's scare.
  std::vector<std::string> correspondents;
  bool girl = false;
  std::string clip;  // the girl's sound
};

struct Wanderer {
  int floor = 0;
  Cell cell;
  nlohmann::json values = nlohmann::json::object();
};

struct MonsterCast {
  std::vector<Greeting> greetings;
  std::vector<WakeUpVolume> volumes;
  std::vector<Wanderer> wanderers;
};

/// Reads the G, Z, Y and X cells of every floor and their sidecar entries; false with `error` naming the
/// floor and cell of a fault (an entry on a cell of another kind, a candidate list naming no candidate of
/// its floor, a volume with nothing to wake, an unknown value).
bool readMonsterCast(const Building& b, MonsterCast& out, std::string& error);

/// The root "Monsters": the roster (`MonstersManager` with each floor's candidates) and every candidate,
/// wake-up volume, scare and wanderer.
nlohmann::json monstersRoot(const Building& b, const MonsterCast& cast);

}  // namespace nw::building
