/*
 * Backs enabledGraphics() with one function-local list, built on first use, that graphics join on
 * enable and leave on disable.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/enabled_list.h"

namespace nw {
namespace {
EnabledList<Graphic>& enabledList() {
  static EnabledList<Graphic> list;
  return list;
}
}  // namespace

void Graphic::onEnable() { enabledList().add(this); }
void Graphic::onDisable() { enabledList().remove(this); }
std::span<const Ref<Graphic>> enabledGraphics() { return enabledList().items(); }

}  // namespace nw
