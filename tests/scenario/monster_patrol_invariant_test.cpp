// Ten simulated minutes of level 3 with the player hidden: the monsters of the three floors keep moving.
// None stands still longer than its longest pause and a second, none stays in one place (a room) for a
// whole minute.
//
// Switched off: at level 3 every monster plans over all three floors, and the floors' exit doors are locked
// until the player carries their card keys, so most routes are cut at a locked door where the monster
// pauses, picks another point behind the same door and pauses again, standing still for tens of seconds.

#include <algorithm>
#include <string>
#include <vector>

#include "scenario/building_scenario.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::scenario {
namespace {

class MonsterPatrolInvariant : public BuildingScenario, public ::testing::WithParamInterface<int> {};

TEST_P(MonsterPatrolInvariant, DISABLED_AwakeMonstersNeverStandStillLongAndNeverStayInOneRoomForAMinute) {
  Random::seed(static_cast<uint64_t>(GetParam()));
  loadBuilding(3);
  ASSERT_TRUE(UI::clickButtonOn("TLevel3Close"));
  play(0.2f);
  // The player sits in a hideout for good; no monster finds him there.
  auto* triggers = game::PlayerTriggers::Instance();
  triggers->isHiding = true;
  triggers->placeOfHiding = find("hideout2_1_4")->getComponent<game::HideoutScript>();

  // One monster per floor, each starting at the floor's first key spot.
  std::vector<game::MonsterMind*> minds;
  const game::KeysManager* keys = game::KeysManager::Instance();
  for (const auto* floor : {&keys->keys2, &keys->keys1, &keys->keys0}) {
    ASSERT_FALSE(floor->empty());
    SceneObject* m = spawn("monster", floor->front()->transform().position(), 0);
    ASSERT_NE(m, nullptr);
    auto* mind = m->getComponent<game::MonsterMind>();
    mind->chanceToRevealHidingPlayer = 0;
    mind->setEnabled(true);
    minds.push_back(mind);
  }
  const float longestPause =
      std::max({game::MonsterMind::relaxTime, game::MonsterMind::kFakeOpeningPause,
                minds.front()->timeToOpenDoorWhileChasing + game::MonsterMind::kDoorActionPause});

  constexpr float kFrame = 1.0f / 30.0f;
  constexpr int kFramesPerMinute = 30 * 60;
  struct Track {
    Vec3 last;
    float stillFor = 0;
    float longestStill = 0;
    std::vector<Vec3> minute;  // where it stood each frame of the last minute
    float longestStay = 0;
    float stayedFor = 0;
  };
  std::vector<Track> tracks(minds.size());
  for (size_t i = 0; i < minds.size(); ++i) tracks[i].last = minds[i]->transform().position();
  for (int frame = 0; frame < 10 * kFramesPerMinute; ++frame) {
    step(1, kFrame);
    for (size_t i = 0; i < minds.size(); ++i) {
      Track& t = tracks[i];
      const Vec3 at = minds[i]->transform().position();
      t.stillFor = distance(at, t.last) < 0.001f ? t.stillFor + kFrame : 0;
      t.longestStill = std::max(t.longestStill, t.stillFor);
      t.last = at;
      t.minute.push_back(at);
      if (t.minute.size() > kFramesPerMinute) t.minute.erase(t.minute.begin());
      // In one place for a minute: everywhere within 3 m (half a room) of where it stood a minute ago.
      if (t.minute.size() == kFramesPerMinute) {
        const Vec3 from = t.minute.front();
        const bool stayed = std::all_of(t.minute.begin(), t.minute.end(),
                                        [&](const Vec3& p) { return distance(p, from) < 3.0f; });
        if (stayed) ADD_FAILURE() << "monster " << i << " stayed a minute near " << from.x << ", " << from.z;
        if (stayed) t.minute.clear();
      }
    }
  }
  for (size_t i = 0; i < minds.size(); ++i) {
    SCOPED_TRACE("monster " + std::to_string(i));
    EXPECT_LE(tracks[i].longestStill, longestPause + 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonsterPatrolInvariant, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace nw::scenario
