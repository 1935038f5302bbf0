#pragma once
// The audio advert: asks the platform's audio-advert client for one advert per component life and shows it
// once it is ready; a turn of the screen is passed on to the client.

#include <memory>

#include "engine/input/screen.h"
#include "engine/platform/audio_advert_client.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class ZurAdman : public Behaviour {
 public:
  NW_COMPONENT(ZurAdman)
  /// The audio-advert account id.
  int appId = 0;
  bool prepared = false;
  ScreenOrientation old = ScreenOrientation::Unknown;

  template <class V>
  void reflect(V& v) {
    v("appId", appId);
  }

  /// The preview creative the requests ask for.
  static constexpr int kPreview = 11;

  void start() override;
  void update() override;
  /// The client, once the component has started.
  AudioAdvertClient* client() const { return adm.get(); }

 private:
  std::unique_ptr<AudioAdvertClient> adm;
};

}  // namespace nw::game
