#pragma once
// The log of a night in the building: every decision a monster takes (mode changes, route targets,
// sightings, steps heard, doors opened, drawn for and forced, hideouts checked) and everything the player
// does that a monster or the level cares about (keys, doors, hiding, boosters, death, the exit), each with
// its time, place and floor. It is a fixed ring in memory: recording copies a few numbers and at most a
// short name into the next slot, never allocates and formats nothing. Whoever wants text (the death recap,
// the --event-log writer) reads the events back.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace nw::game {

enum class GameEventKind : uint8_t {
  LevelStarted,     ///< value: the level
  MonsterWoke,      ///< its brain switched on
  Sighting,         ///< it saw the player and chases; value: distance, m
  StepHeard,        ///< a loud step within its hearing: it chases; value: distance, value2: hearing distance
  Paused,           ///< value: seconds
  RouteChosen,      ///< patrols towards `subject` at `target`
  DoorOpened,       ///< a monster opened `subject` on its way
  DoorClosed,       ///< a monster closed `subject`
  DoorDraw,         ///< chance to open `subject` while patrolling; value: draw, value2: chance; result: opens
  ForcingDoor,      ///< a chase ended at the closed `subject`: forcing it after value seconds
  DoorForced,       ///< result: `subject` gave way (false: locked)
  InspectingRoom,   ///< an open door: the next route leads behind `subject`
  HideoutChecked,   ///< value: draw, value2: chance, result: found; `subject` the hideout; target: (s hidden,
                    ///< s it takes to be findable, 0)
  Caught,           ///< it killed the player: reached in a chase or found in `subject`; value: distance, m
  KeyTaken,         ///< the player picked up `subject`
  DoorUnlocked,     ///< the player unlocked `subject` with its key
  DoorFoundLocked,  ///< the player tried `subject`: locked
  PlayerOpenedDoor,
  PlayerClosedDoor,
  Hid,  ///< the player went into `subject`
  LeftHideout,
  BoosterUsed,  ///< `subject` the booster's name
  Died,
  LevelWon,  ///< value: the level
};

/// The name of a kind in the written log ("sighting", "stepHeard", ...).
std::string_view eventKindName(GameEventKind kind);

struct GameEvent {
  /// Number of the event since the game started, from 0.
  uint64_t sequence = 0;
  /// Game seconds since the level started.
  float time = 0;
  GameEventKind kind = GameEventKind::LevelStarted;
  /// The floor of `at` (0 the lowest, 2 the top); -1 when the building has no floor heights.
  int8_t floor = -1;
  /// Who: the monster's number in this level (from 1, in waking order), or 0 for the player.
  int16_t actor = 0;
  /// Where the actor stood, m.
  Vec3 at;
  /// A second place: the route's target, the player's position at a sighting or a hearing.
  Vec3 target;
  float value = 0;
  float value2 = 0;
  bool result = false;
  /// The object's name the event is about (a door, a key, a hideout, a route point), cut to fit.
  std::array<char, 28> subject{};

  std::string_view subjectName() const { return {subject.data()}; }
};

class EventLog {
 public:
  /// Events kept; older ones are overwritten.
  static constexpr int kCapacity = 4096;

  /// Starts a level: its clock at the present game time, its monsters numbered from 1 again, its events
  /// from the next one on (those of earlier levels stay in the ring until overwritten).
  static void beginLevel(int level);
  /// A monster's brain switched on at `at`: records it and returns the monster's number, `known` when it
  /// has one already (a brain enabled again), else the next from 1.
  static int16_t monsterWoke(int16_t known, const Vec3& at, std::string_view name);

  /// Records one event. `subject` is copied (cut to fit); nothing is allocated.
  static void record(GameEventKind kind, int16_t actor, const Vec3& at, std::string_view subject = {},
                     float value = 0, float value2 = 0, bool result = false, const Vec3& target = {});

  /// Events recorded since the game started; the next event's number.
  static uint64_t recorded();
  /// The number of the present level's first event (its LevelStarted).
  static uint64_t levelFirst();
  /// The event numbered `sequence`, or null when it is not kept any more or was not recorded yet.
  static const GameEvent* find(uint64_t sequence);
  /// The oldest event still kept.
  static uint64_t oldestKept();
  /// The game seconds since the level started.
  static float levelTime();
};

}  // namespace nw::game
