#include "src/game/world/hideout_manager.h"

#include "engine/physics/collider.h"
#include "src/common/instance.h"
#include "src/common/registry.h"

namespace nw::game {

namespace {
/// Every collider of the subtree counts as one hideout volume, by its transform.
std::vector<Ref<Transform>> volumesUnder(const Ref<Transform>& root) {
  std::vector<Ref<Transform>> volumes;
  for (const Ref<Collider>& c : componentsUnder<Collider>(root)) volumes.emplace_back(&c->transform());
  return volumes;
}
}  // namespace

HideoutManager* HideoutManager::Instance() { return Singleton<HideoutManager>::get(); }

void HideoutManager::awake() {
  hideouts2 = volumesUnder(floor2);
  hideouts1 = volumesUnder(floor1);
  hideouts0 = volumesUnder(floor0);
}

}  // namespace nw::game
