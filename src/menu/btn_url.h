#pragma once
// A link button to the studio's other games; it does nothing.

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class BtnUrl : public Behaviour {
 public:
  NW_COMPONENT(BtnUrl)
  bool isMoreGames = false;

  template <class V>
  void reflect(V& v) {
    v("isMoreGames", isMoreGames);
  }
  void awake() override {
    registerMessage("OpenGameURL", [this](const std::string&) { OpenGameURL(); });
  }
  void OpenGameURL() {}
};

}  // namespace nw::game
