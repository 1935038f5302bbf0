#include "src/game/monster/register_monster.h"

#include "engine/scene/component_types.h"
#include "src/game/monster/limb_swing.h"
#include "src/game/monster/monster_audio.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_triggers.h"
#include "src/game/monster/monster_vision.h"
#include "src/game/monster/monster_wake_up.h"

namespace nw::game {

void registerMonsterComponents() {
  registerComponentType<MonsterMind>("MonsterMind");
  registerComponentType<MonsterVision>("MonsterVision");
  registerComponentType<MonsterTriggers>("MonsterTriggers");
  registerComponentType<MonsterAudio>("MonsterAudio");
  registerComponentType<MonsterWakeUp>("MonsterWakeUp");
  registerComponentType<LimbSwing>("LimbSwing");
}

}  // namespace nw::game
