/*
 * Ties the monster component classes to the names scene files know them by, in one function that
 * must run before a scene using those names is loaded.
 */
#include "src/game/monster/register_monster.h"

#include "engine/scene/component_types.h"
#include "src/game/monster/girl_greet_special.h"
#include "src/game/monster/limb_swing.h"
#include "src/game/monster/monster_audio.h"
#include "src/game/monster/monster_greet.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_triggers.h"
#include "src/game/monster/monster_vision.h"
#include "src/game/monster/monster_wake_up.h"
#include "src/game/monster/monster_wander_ai.h"
#include "src/game/monster/monsters_manager.h"
#include "src/game/monster/tmp_nav.h"

namespace nw::game {

void registerMonsterComponents() {
  // The string is what a scene file holds, so keep it when renaming a class: existing scenes would
  // otherwise ask for a name that has no type. A new monster component needs its own line here as
  // well as its include above.
  registerComponentType<MonsterMind>("MonsterMind");
  registerComponentType<MonsterVision>("MonsterVision");
  registerComponentType<MonsterTriggers>("MonsterTriggers");
  registerComponentType<MonsterAudio>("MonsterAudio");
  registerComponentType<MonsterWakeUp>("MonsterWakeUp");
  registerComponentType<LimbSwing>("LimbSwing");
  registerComponentType<MonstersManager>("MonstersManager");
  registerComponentType<MonsterGreet>("MonsterGreet");
  registerComponentType<GirlGreetSpecial>("GirlGreetSpecial");
  registerComponentType<MonsterWanderAI>("MonsterWanderAI");
  registerComponentType<TmpNav>("TmpNav");
}

}  // namespace nw::game
