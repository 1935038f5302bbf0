#pragma once
// Level 1 of the shipped building with its intro closed and a shipped monster woken in the corridor in front
// of the room the player wakes in (behind door2_3_6, col 3, row 6 of floor 2, whose corridor runs along +x),
// as the monster scenarios, the event log's and the death recap's tests need it.

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "scenario/building_scenario.h"
#include "src/game/level/event_log.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/player/player_movement.h"
#include "src/game/world/door_script.h"

namespace nw::scenario {

class HuntScenario : public BuildingScenario {
 protected:
  void SetUp() override {
    BuildingScenario::SetUp();
    Random::seed(levelSeed);
    loadBuilding(1);
    ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
    play(0.2f);
    door = find("door2_3_6")->getComponent<game::DoorScript>();
    ASSERT_NE(door, nullptr);
    player = find("Player");
    ASSERT_NE(player, nullptr);
  }
  /// The centre of the corridor cell `cols` along +x from the door and `rows` beyond it, at floor level.
  Vec3 corridor(float cols, float rows) const {
    const Vec3 sill = door->transform().position();
    return {sill.x + cols, sill.y, sill.z + rows};
  }
  /// Yaw (degrees) that faces from `from` towards the player.
  float towardsPlayer(const Vec3& from) const {
    const Vec3 to = player->transform().position();
    return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / 3.14159265f;
  }
  /// A monster from the shipped template at `feet` facing `yaw`, its brain switched on as a greeting does.
  game::MonsterMind* wakeMonster(const Vec3& feet, float yaw) {
    SceneObject* monster = spawn("monster", feet, yaw);
    if (!monster) return nullptr;
    auto* mind = monster->getComponent<game::MonsterMind>();
    EXPECT_FALSE(mind->enabled()) << "the brain waits for its greeting";
    mind->setEnabled(true);
    return mind;
  }
  game::PlayerMovement* movement() { return player->getComponent<game::PlayerMovement>(); }
  /// Frames until the player is dead or `seconds` pass; the seconds it took, or -1.
  float playUntilDead(float seconds) {
    for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
      step();
      if (movement()->isDead()) return static_cast<float>(frame) / 60.0f;
    }
    return -1;
  }
  /// The events of the level under way, oldest first.
  static std::vector<game::GameEvent> levelEvents() {
    std::vector<game::GameEvent> events;
    for (uint64_t s = game::EventLog::levelFirst(); s < game::EventLog::recorded(); ++s)
      if (const game::GameEvent* e = game::EventLog::find(s)) events.push_back(*e);
    return events;
  }

  /// The random generator's seed as the level loads (its keys' places, then every draw of the night).
  unsigned levelSeed = 12345;
  game::DoorScript* door = nullptr;
  SceneObject* player = nullptr;
};

}  // namespace nw::scenario
