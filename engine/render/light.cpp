/*
 * Keeps one list of the enabled lights, filled and emptied by the enable and disable hooks.
 */
#include "engine/render/light.h"

#include "engine/scene/enabled_list.h"

namespace nw {
namespace {
EnabledList<Light>& enabledList() {
  static EnabledList<Light> list;
  return list;
}
}  // namespace

void Light::onEnable() { enabledList().add(this); }
void Light::onDisable() { enabledList().remove(this); }
std::span<const Ref<Light>> enabledLights() { return enabledList().items(); }

std::span<const char* const> enumNames(LightType) {
  // In the order of LightType's enumerators: Point is 0, Spot is 1.
  static constexpr const char* kNames[] = {"Point", "Spot"};
  return kNames;
}

}  // namespace nw
