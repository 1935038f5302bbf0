#include "src/game/world/hideout_manager.h"

#include "engine/physics/collider.h"
#include "src/common/instance.h"

namespace nw::game {

namespace {
std::vector<Ref<Transform>> volumesUnder(Transform* root) {
  std::vector<Ref<Transform>> volumes;
  if (!root) return volumes;
  for (Collider* c : root->gameObject().getComponentsInChildren<Collider>())
    volumes.emplace_back(&c->transform());
  return volumes;
}
}  // namespace

HideoutManager* HideoutManager::Instance() { return Singleton<HideoutManager>::get(); }

void HideoutManager::awake() {
  hideouts2 = volumesUnder(floor2.get());
  hideouts1 = volumesUnder(floor1.get());
  hideouts0 = volumesUnder(floor0.get());
}

}  // namespace nw::game
