/*
 * Keeps the events in one static ring that record() fills and readers walk by sequence number. The
 * running count is both the next event's number and, modulo the capacity, its slot, so find()
 * needs no search. beginLevel() moves the level's marks without clearing anything, and has to come
 * before the level's other events because their times and monster numbers count from those marks.
 */
#include "src/game/level/event_log.h"

#include <algorithm>
#include <cstring>

#include "engine/core/clock.h"
#include "src/game/world/minimap_manager.h"

namespace nw::game {

namespace {

struct Ring {
  std::array<GameEvent, EventLog::kCapacity> events{};
  uint64_t recorded = 0;
  uint64_t levelFirst = 0;
  float levelStart = 0;
  int16_t monsters = 0;
};

Ring& ring() {
  static Ring r;
  return r;
}

}  // namespace

std::string_view eventKindName(GameEventKind kind) {
  switch (kind) {
    case GameEventKind::LevelStarted:
      return "levelStarted";
    case GameEventKind::MonsterWoke:
      return "monsterWoke";
    case GameEventKind::Sighting:
      return "sighting";
    case GameEventKind::StepHeard:
      return "stepHeard";
    case GameEventKind::Paused:
      return "paused";
    case GameEventKind::RouteChosen:
      return "routeChosen";
    case GameEventKind::DoorOpened:
      return "doorOpened";
    case GameEventKind::DoorClosed:
      return "doorClosed";
    case GameEventKind::DoorDraw:
      return "doorDraw";
    case GameEventKind::ForcingDoor:
      return "forcingDoor";
    case GameEventKind::DoorForced:
      return "doorForced";
    case GameEventKind::InspectingRoom:
      return "inspectingRoom";
    case GameEventKind::HideoutChecked:
      return "hideoutChecked";
    case GameEventKind::Caught:
      return "caught";
    case GameEventKind::KeyTaken:
      return "keyTaken";
    case GameEventKind::DoorUnlocked:
      return "doorUnlocked";
    case GameEventKind::DoorFoundLocked:
      return "doorFoundLocked";
    case GameEventKind::PlayerOpenedDoor:
      return "playerOpenedDoor";
    case GameEventKind::PlayerClosedDoor:
      return "playerClosedDoor";
    case GameEventKind::Hid:
      return "hid";
    case GameEventKind::LeftHideout:
      return "leftHideout";
    case GameEventKind::BoosterUsed:
      return "boosterUsed";
    case GameEventKind::Died:
      return "died";
    case GameEventKind::LevelWon:
      return "levelWon";
  }
  return "unknown";
}

void EventLog::beginLevel(int level) {
  Ring& r = ring();
  // Taken before record() raises the count, so levelFirst is the number of the LevelStarted event
  // itself.
  r.levelFirst = r.recorded;
  r.monsters = 0;
  r.levelStart = Time::time();
  record(GameEventKind::LevelStarted, 0, {}, {}, static_cast<float>(level));
}

int16_t EventLog::monsterWoke(int16_t known, const Vec3& at, std::string_view name) {
  // Numbers start at 1 because the counter is raised before use; 0 is left for the player.
  const int16_t id = known > 0 ? known : ++ring().monsters;
  record(GameEventKind::MonsterWoke, id, at, name);
  return id;
}

void EventLog::record(GameEventKind kind, int16_t actor, const Vec3& at, std::string_view subject,
                      float value, float value2, bool result, const Vec3& target) {
  Ring& r = ring();
  // Event 4096 lands in slot 0, over event 0. Each field is written below, since the slot may
  // still hold an older event.
  GameEvent& e = r.events[r.recorded % kCapacity];
  e.sequence = r.recorded++;
  e.time = Time::time() - r.levelStart;
  e.kind = kind;
  const MinimapManager* floors = MinimapManager::Instance();
  e.floor = static_cast<int8_t>(floors ? floors->floorAt(at.y) : -1);
  e.actor = actor;
  e.at = at;
  e.target = target;
  e.value = value;
  e.value2 = value2;
  e.result = result;
  // Leaves a byte for the terminator: a 40-byte name keeps its first 27.
  const size_t n = std::min(subject.size(), e.subject.size() - 1);
  if (n > 0) std::memcpy(e.subject.data(), subject.data(), n);
  e.subject[n] = '\0';
}

uint64_t EventLog::recorded() { return ring().recorded; }

uint64_t EventLog::levelFirst() { return ring().levelFirst; }

uint64_t EventLog::oldestKept() {
  const uint64_t n = ring().recorded;
  // With 5000 events recorded the oldest kept is 904; up to 4096 it is 0.
  return n > static_cast<uint64_t>(kCapacity) ? n - kCapacity : 0;
}

const GameEvent* EventLog::find(uint64_t sequence) {
  const Ring& r = ring();
  if (sequence >= r.recorded || sequence < oldestKept()) return nullptr;
  // Points into the ring, so copy the event to keep it: the slot is reused once event sequence +
  // 4096 is recorded.
  return &r.events[sequence % kCapacity];
}

float EventLog::levelTime() { return Time::time() - ring().levelStart; }

}  // namespace nw::game
