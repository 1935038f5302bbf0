// Ten simulated minutes of level 3 with the player hidden for good, four seeds: the monsters of the three
// floors keep moving. None stands still longer than its longest pause (the ordinary pause, the pretended
// opening, or waiting to force a door and the pause after it) and a second, and none stays within half a
// room of one place for a whole minute. Their route points cover all three floors while the floors' exit
// doors stay locked, so this holds only because a random route leads somewhere the monster can walk:
// never to where it stands, never behind a locked door or behind the closed door it has just given up
// opening, and around a closed door wherever there is a way around it.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/runner/monster_placement.h"
#include "scenario/building_scenario.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::scenario {
namespace {

class MonsterPatrolInvariant : public BuildingScenario, public ::testing::WithParamInterface<int> {};

/// The first of `spots` no locked door of `floorDoors` shuts in.
const game::KeyScript* openKeySpot(const std::vector<Ref<game::KeyScript>>& spots,
                                   const std::vector<Ref<game::DoorScript>>& floorDoors) {
  for (const Ref<game::KeyScript>& ref : spots)
    if (const game::KeyScript* spot = ref.get(); spot && !runner::shutInByLock(*spot, floorDoors))
      return spot;
  return nullptr;
}

TEST_P(MonsterPatrolInvariant, AwakeMonstersNeverStandStillLongAndNeverStayInOneRoomForAMinute) {
  Random::seed(static_cast<uint64_t>(GetParam()));
  loadBuilding(3);
  ASSERT_TRUE(UI::clickButtonOn("TLevel3Close"));
  play(0.2f);
  // The player sits in a hideout for good; no monster finds him there.
  auto* triggers = game::PlayerTriggers::Instance();
  triggers->isHiding = true;
  triggers->placeOfHiding = find("hideout2_1_4")->getComponent<game::HideoutScript>();

  // One monster per floor, each starting at the floor's first key spot that the floor's locked doors do not
  // shut away. The card key's room lies behind the floor's locked inner door, which no monster can open: a
  // monster never gets in there, and one set down inside would stay there for good.
  std::vector<game::MonsterMind*> minds;
  const game::KeysManager* keys = game::KeysManager::Instance();
  const game::DoorsManager* doors = game::DoorsManager::Instance();
  ASSERT_NE(doors, nullptr);
  const std::vector<Ref<game::KeyScript>>* floorKeys[] = {&keys->keys2, &keys->keys1, &keys->keys0};
  const std::vector<Ref<game::DoorScript>>* floorDoors[] = {&doors->doors2, &doors->doors1, &doors->doors0};
  for (size_t f = 0; f < 3; ++f) {
    const game::KeyScript* start = openKeySpot(*floorKeys[f], *floorDoors[f]);
    ASSERT_NE(start, nullptr) << "floor " << 2 - f;
    SceneObject* m = spawn("monster", start->transform().position(), 0);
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
  constexpr int kFrames = 10 * 60 * 30;
  // Where each monster stood, every kSampleFrames frames.
  constexpr int kSampleFrames = 3;
  constexpr float kSample = kFrame * kSampleFrames;
  constexpr float kRoom = 3.0f;  // m: within this of a point is "in one place" (half a room)
  struct Track {
    Vec3 last;
    float stillFor = 0;
    float longestStill = 0;
    std::vector<Vec3> samples;
  };
  std::vector<Track> tracks(minds.size());
  for (size_t i = 0; i < minds.size(); ++i) {
    tracks[i].last = minds[i]->transform().position();
    tracks[i].samples.reserve(kFrames / kSampleFrames + 1);
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    step(1, kFrame);
    for (size_t i = 0; i < minds.size(); ++i) {
      Track& t = tracks[i];
      const Vec3 at = minds[i]->transform().position();
      t.stillFor = distance(at, t.last) < 0.001f ? t.stillFor + kFrame : 0;
      t.longestStill = std::max(t.longestStill, t.stillFor);
      t.last = at;
      if (frame % kSampleFrames == 0) t.samples.push_back(at);
    }
  }
  for (size_t i = 0; i < minds.size(); ++i) {
    SCOPED_TRACE("monster " + std::to_string(i));
    const Track& t = tracks[i];
    // The longest stay: the longest run of samples that all lie within kRoom of the run's first.
    float longestStay = 0;
    for (size_t from = 0; from < t.samples.size(); ++from) {
      size_t to = from;
      while (to + 1 < t.samples.size() && distance(t.samples[to + 1], t.samples[from]) < kRoom) ++to;
      longestStay = std::max(longestStay, static_cast<float>(to - from) * kSample);
    }
    std::printf("seed %d monster %zu: longest stand %.2f s, longest stay in one place %.1f s\n", GetParam(),
                i, t.longestStill, longestStay);
    EXPECT_LE(t.longestStill, longestPause + 1.0f);
    EXPECT_LT(longestStay, 60.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonsterPatrolInvariant, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace nw::scenario
