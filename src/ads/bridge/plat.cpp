/*
 * Remembers the component's own object on start, then hides that object unless the current
 * platform is OPPO.
 */
#include "src/ads/bridge/plat.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "src/ads/bridge/ad_empty.h"

namespace nw::game {

void plat::start() {
  self = &gameObject();
  if (AdEmpty::CurrentPlatform() == platformName::OPPO) return;
  gameObject().setActive(false);
  Log::info("成功设置");
}

}  // namespace nw::game
