/*
 * Creates the audio-advert client on start, asks it once for an advert and shows that advert when
 * the client reports it ready. The state handler is set in start, before the first update calls
 * prepare.
 */
#include "src/ads/framework/zur_adman.h"

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/weak_callback.h"

namespace nw::game {

void ZurAdman::start() {
  Log::info("<color=red>ADMAN NEW!!!</color>");
  adm = PlatformServices::createAudioAdvertClient(appId, this);
  old = Screen::orientation();
  if (!adm) return;
  adm->setPreview(kPreview);
  // The handler holds a reference instead of `this`, so it can tell when the component is gone.
  Ref<ZurAdman> self(this);
  adm->onStateChanged([self](AudioAdvertState state) {
    ZurAdman* owner = self.get();
    if (owner == nullptr || state != AudioAdvertState::ReadyForPlayback || !owner->adm) return;
    owner->adm->show();
    Log::info("<color=red>ADMAN SHOW!!!</color>");
  });
}

void ZurAdman::update() {
  if (!adm) return;
  if (!prepared) {
    adm->prepare();
    prepared = true;
  }
  if (Screen::orientation() != old) {
    old = Screen::orientation();
    adm->rotate();
  }
}

}  // namespace nw::game
