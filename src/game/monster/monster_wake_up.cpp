/*
 * Relays one trigger to the listed objects, skipping empty references, then deactivates itself.
 */
#include "src/game/monster/monster_wake_up.h"

namespace nw::game {

void MonsterWakeUp::Trigger() {
  for (const Ref<Triggerable>& ref : correspondents)
    if (Triggerable* t = ref.get()) t->Trigger();
  gameObject().setActive(false);
}

}  // namespace nw::game
