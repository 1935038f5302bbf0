/*
 * On waking, puts one randomly picked candidate in charge on each floor that the current level
 * brings into play.
 */
#include "src/game/monster/monsters_manager.h"

#include "engine/scene/scene_object.h"
#include "src/common/instance.h"
#include "src/common/random_pick.h"
#include "src/game/level/game_manager.h"
#include "src/game/monster/monster_greet.h"

namespace nw::game {

MonstersManager* MonstersManager::Instance() { return Singleton<MonstersManager>::get(); }

const std::vector<Ref<MonsterGreet>>& MonstersManager::candidates(int floor) const {
  // Static, so the reference returned for an unknown floor stays valid after the call.
  static const std::vector<Ref<MonsterGreet>> none;
  return floor == 2 ? floor2 : floor == 1 ? floor1 : floor == 0 ? floor0 : none;
}

void MonstersManager::awake() {
  const GameManager* gm = GameManager::Instance();
  // Without a game manager the level counts as 0, which leaves only floor 2 in play; level 2 would
  // give floors 2 and 1.
  const int level = gm ? gm->gameLevel : 0;
  for (int floor = 2; floor >= 0; --floor)
    if (floorInPlay(floor, level)) choose(floor == 2 ? floor2 : floor == 1 ? floor1 : floor0);
}

void MonstersManager::choose(std::vector<Ref<MonsterGreet>>& floor) {
  // An empty array leaves nothing to choose: that floor has no monster.
  Ref<MonsterGreet>* chosen = pickByRandomKeys(floor);
  MonsterGreet* greet = chosen ? chosen->get() : nullptr;
  if (!greet) return;
  // Set before the activation below, so code that runs on activation already finds the candidate
  // in charge. With shouldActivateBody set, the object's active state is left alone here.
  greet->inCharge = true;
  if (!greet->shouldActivateBody) greet->gameObject().setActive(true);
}

}  // namespace nw::game
