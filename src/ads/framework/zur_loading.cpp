/*
 * Subscribes at start with `this` as the key that onDestroy uses to unsubscribe. If loading has
 * already ended, OnLoad runs during start and hides the panel at once.
 */
#include "src/ads/framework/zur_loading.h"

#include "engine/scene/weak_callback.h"
#include "src/ads/framework/zur_hz_init.h"

namespace nw::game {

void ZURLoading::start() { ZURHZinit::AddOnLoadListener(weakCallback(this, &ZURLoading::OnLoad), this); }

void ZURLoading::onDestroy() { ZURHZinit::RemoveOnLoadListener(this); }

void ZURLoading::OnLoad(bool) {
  if (SceneObject* panel = loadingPanel.get()) panel->setActive(false);
}

}  // namespace nw::game
