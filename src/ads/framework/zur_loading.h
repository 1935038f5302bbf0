#pragma once
// The loading panel: stays up until the ad parameters have loaded, then hides, whether or not they loaded
// successfully.

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class ZURLoading : public Behaviour {
 public:
  NW_COMPONENT(ZURLoading)
  Ref<SceneObject> loadingPanel;

  template <class V>
  void reflect(V& v) {
    v("loadingPanel", loadingPanel);
  }

  void start() override;
  void onDestroy() override;
  void OnLoad(bool ok);
};

}  // namespace nw::game
