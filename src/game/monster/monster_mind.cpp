#include "src/game/monster/monster_mind.h"

#include "engine/core/log.h"

namespace nw::game {

void MonsterMind::NoticeSound() {
  Transform* p = player.get();
  if (!p) return;
  if (!(distance(p->position(), transform().position()) < noticeSoundDistance)) return;
  Log::info("Monster hears your step");
  beginChase();
}

void MonsterMind::beginChase() {
  isChasingPlayer = true;
  currentActionTimer = checkPlayerWhileChasingPeriod;
  NavAgent* agent = myAgent.get();
  Transform* p = player.get();
  if (!agent || !p) return;
  agent->speed = chaseSpeed;
  agent->setDestination(p->position());
}

}  // namespace nw::game
