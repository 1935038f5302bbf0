#include "src/game/world/doors_manager.h"

#include "engine/scene/scene_object.h"
#include "src/common/instance.h"
#include "src/game/world/door_script.h"

namespace nw::game {

namespace {
std::vector<Ref<DoorScript>> doorsUnder(const Ref<Transform>& root) {
  std::vector<Ref<DoorScript>> out;
  if (Transform* t = root.get())
    for (DoorScript* door : t->gameObject().getComponentsInChildren<DoorScript>()) out.emplace_back(door);
  return out;
}
}  // namespace

DoorsManager* DoorsManager::Instance() { return Singleton<DoorsManager>::get(); }

void DoorsManager::awake() {
  doors2 = doorsUnder(floor2);
  doors1 = doorsUnder(floor1);
  doors0 = doorsUnder(floor0);
}

}  // namespace nw::game
