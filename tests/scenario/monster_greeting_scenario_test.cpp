// The building's own monsters at every level: the roster chooses one per floor in play, the player walks
// into the first wake-up volume on his way, the greeting takes the view to the chosen monster and gives it
// back, the monster prompt shows, the brain starts, and the player who stays standing in its view is caught.
// At level 3 the volumes at the foot of the lower floors' stairs wake their floors' monsters, and floor 0's
// scare slams every door of the building.

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "scenario/building_scenario.h"
#include "src/common/settings_keys.h"
#include "src/game/level/ui_manager.h"
#include "src/game/monster/girl_greet_special.h"
#include "src/game/monster/monster_greet.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_wake_up.h"
#include "src/game/monster/monsters_manager.h"
#include "src/game/player/player_boosters.h"
#include "src/game/player/player_movement.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"

namespace nw::scenario {
namespace {

class MonsterGreetingScenario : public BuildingScenario, public ::testing::WithParamInterface<int> {
 protected:
  /// The candidate the roster chose on `floor`, or null.
  static game::MonsterGreet* chosenOn(int floor) {
    for (const auto& ref : game::MonstersManager::Instance()->candidates(floor))
      if (ref && ref->inCharge) return ref.get();
    return nullptr;
  }
  /// The first wake-up volume in scene order that lists `greet`.
  game::MonsterWakeUp* volumeOf(const game::MonsterGreet* greet) {
    for (SceneObject* root : world().allRoots())
      for (auto* v : root->getComponentsInChildren<game::MonsterWakeUp>())
        for (const auto& c : v->correspondents)
          if (c.get() == greet) return v;
    return nullptr;
  }
};

TEST_P(MonsterGreetingScenario, TheFirstWakeUpVolumeGreetsTheChosenMonsterWhoThenCatchesThePlayerInItsView) {
  const int level = GetParam();
  Random::seed(static_cast<uint64_t>(level) * 7);
  loadBuilding(level);
  const char* intro[] = {"TStartGameClose", "TLevel2Close", "TLevel3Close"};
  ASSERT_TRUE(UI::clickButtonOn(intro[level - 1]));
  play(0.2f);

  // One monster per floor in play, each still asleep.
  int chosen = 0;
  for (int floor = 0; floor < 3; ++floor)
    if (game::MonsterGreet* g = chosenOn(floor)) {
      ++chosen;
      EXPECT_FALSE(g->brain->enabled());
      EXPECT_EQ(g->gameObject().activeSelf(), !g->shouldActivateBody) << g->gameObject().name();
    }
  EXPECT_EQ(chosen, level);

  game::MonsterGreet* greet = chosenOn(2);
  ASSERT_NE(greet, nullptr);
  game::MonsterWakeUp* wakeUp = volumeOf(greet);
  ASSERT_NE(wakeUp, nullptr);
  // The player a few steps before the volume, on the side away from the monster, walking into it.
  const Vec3 volume = wakeUp->transform().position();
  Vec3 away = volume - greet->transform().position();
  away.y = 0;
  away = away * (1.0f / away.magnitude());
  const Vec3 start{volume.x + away.x * 2.5f, greet->transform().position().y, volume.z + away.z * 2.5f};
  placePlayer(start, std::atan2(-away.x, -away.z) * 180.0f / 3.14159265f);
  auto* movement = find("Player")->getComponent<game::PlayerMovement>();
  Input::setAxisOverride("Vertical", 1);
  for (int frame = 0; frame < 180 && !movement->blockInput; ++frame) step();
  Input::setAxisOverride("Vertical", 0);
  ASSERT_TRUE(movement->blockInput) << "the player never reached the wake-up volume";
  EXPECT_FALSE(wakeUp->gameObject().activeSelf());
  EXPECT_TRUE(greet->gameObject().activeSelf());
  EXPECT_FALSE(shown("InGameUI"));

  // The close-up is on screen while it zooms; then the view, the HUD and the monster prompt come back.
  play(1.2f);
  EXPECT_EQ(Camera::current(), greet->zoomerCam.get());
  for (int frame = 0; frame < 60 * 8 && movement->blockInput; ++frame) step();
  ASSERT_FALSE(movement->blockInput);
  EXPECT_NE(Camera::current(), greet->zoomerCam.get());
  EXPECT_TRUE(Camera::current()->gameObject().compareTag("MainCamera"));
  EXPECT_NEAR(find("Player")->transform().eulerAngles().y,
              std::fmod(greet->playerEndRotationY + 360.0f, 360.0f), 0.01f);
  EXPECT_TRUE(shown("InGameUI"));
  EXPECT_TRUE(shown("TMonsterInfo"));
  ASSERT_TRUE(UI::clickButtonOn("TMonsterInfoClose"));

  // The brain starts after its delay and finds the player standing where the greeting left him.
  const float delay = greet->delayBeforeActivation;
  for (float waited = 0; !greet->brain->enabled() && waited < delay + 1; waited += 0.1f) play(0.1f);
  ASSERT_TRUE(greet->brain->enabled());
  EXPECT_FALSE(greet->enabled());
  float diedAfter = -1;
  for (int frame = 0; frame < 60 * 15 && diedAfter < 0; ++frame) {
    step();
    if (movement->isDead()) diedAfter = static_cast<float>(frame) / 60.0f;
  }
  ASSERT_GE(diedAfter, 0) << "the monster never caught the player";
  EXPECT_EQ(game::UIManager::Instance()->causeOfDeath->text, "怪物抓住了你");
}

TEST_F(BuildingScenario, AtLevel3EachLowerFloorsVolumeWakesItsMonsterAndTheGirlsScareSlamsEveryDoor) {
  Settings::setInt(game::keys::kTMonsterInfo, 1);  // seen before: no prompt between the greetings
  loadBuilding(3);
  ASSERT_TRUE(UI::clickButtonOn("TLevel3Close"));
  play(0.2f);
  auto* boosters = game::PlayerBoosters::Instance();
  boosters->invincible_on = true;
  boosters->invincible_timer = 1000;
  auto* roster = game::MonstersManager::Instance();
  std::vector<game::MonsterWakeUp*> volumes;
  for (SceneObject* root : world().allRoots()) root->getComponentsInChildren<game::MonsterWakeUp>(volumes);
  for (int floor : {1, 0}) {
    SCOPED_TRACE(floor);
    game::MonsterGreet* chosen = nullptr;
    for (const auto& ref : roster->candidates(floor))
      if (ref && ref->inCharge) chosen = ref.get();
    ASSERT_NE(chosen, nullptr);
    game::MonsterWakeUp* volume = nullptr;
    for (game::MonsterWakeUp* v : volumes)
      for (const auto& c : v->correspondents)
        if (c.get() == chosen && !volume) volume = v;
    ASSERT_NE(volume, nullptr);
    // Set down in the volume as if he had walked down the stairs into it.
    Vec3 at = volume->transform().position();
    at.y = chosen->transform().position().y;
    placePlayer(at, 0);
    play(0.2f);
    EXPECT_FALSE(volume->gameObject().activeSelf());
    for (int frame = 0; frame < 60 * 10 && !chosen->brain->enabled(); ++frame) step();
    EXPECT_TRUE(chosen->brain->enabled());
    EXPECT_NEAR(find("Player")->transform().eulerAngles().y,
                std::fmod(chosen->playerEndRotationY + 360.0f, 360.0f), 0.01f);
  }

  // Floor 0's scare, a little further on: 1.5 s after its volume every door of the building is shut.
  game::GirlGreetSpecial* girl = world().findObjectOfType<game::GirlGreetSpecial>();
  ASSERT_NE(girl, nullptr);
  std::vector<game::DoorScript*> doors;
  const auto* manager = game::DoorsManager::Instance();
  for (const auto* list : {&manager->doors0, &manager->doors1, &manager->doors2})
    for (const auto& d : *list) doors.push_back(d.get());
  doors.front()->Trigger();
  play(1.0f);
  ASSERT_TRUE(doors.front()->isOpened);
  for (game::MonsterWakeUp* v : volumes)
    for (const auto& c : v->correspondents)
      if (c.get() == girl) {
        Vec3 at = v->transform().position();
        at.y -= 1;
        placePlayer(at, 0);
      }
  play(0.2f);
  EXPECT_GT(girl->waitForIt(), 0);
  play(1.5f);
  for (const game::DoorScript* d : doors) EXPECT_FALSE(d->isOpened) << d->gameObject().name();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, MonsterGreetingScenario, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace nw::scenario
