#pragma once
// The monster's brain. Here: its hearing of the player's loud steps, which starts a chase.

#include "engine/nav/nav_agent.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {

class MonsterMind : public Behaviour {
 public:
  NW_COMPONENT(MonsterMind)

  /// Seconds between sight re-checks during a chase.
  float checkPlayerWhileChasingPeriod = 0;
  /// Agent speed while chasing, m/s.
  float chaseSpeed = 0;
  /// Loud steps are heard within this distance, m.
  float noticeSoundDistance = 0;

  /// The decision loop's action timer, seconds.
  float currentActionTimer = 0;
  bool isChasingPlayer = false;
  /// The object tagged "Player".
  Ref<Transform> player;
  /// The monster's own agent.
  Ref<NavAgent> myAgent;

  template <class V>
  void reflect(V& v) {
    v("checkPlayerWhileChasingPeriod", checkPlayerWhileChasingPeriod);
    v("chaseSpeed", chaseSpeed);
    v("noticeSoundDistance", noticeSoundDistance);
  }

  /// A loud step of the player: heard within noticeSoundDistance, it starts a chase.
  void NoticeSound();

 private:
  void beginChase();
};

}  // namespace nw::game
