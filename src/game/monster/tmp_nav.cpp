/*
 * Hands the agent the target's position once, at start; update() only reports on the path and
 * never sends the agent anywhere again.
 */
#include "src/game/monster/tmp_nav.h"

#include <string>

#include "engine/core/log.h"

namespace nw::game {

void TmpNav::start() {
  agent_ = getComponent<NavAgent>();
  NavAgent* agent = agent_.get();
  const Transform* target = dest.get();
  if (agent && target) agent->setDestination(target->position());
}

void TmpNav::update() {
  const NavAgent* agent = agent_.get();
  Log::info(std::string("hasPath: ") + (agent && agent->hasPath() ? "True" : "False"));
}

}  // namespace nw::game
