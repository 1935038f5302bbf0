#pragma once
// The controls screen beside the settings screen: its DEFAULTS button calls "ResetKeys", which puts every
// action back on its default keys and button (and stops a line that waits for a key).

#include "engine/scene/component_types.h"

namespace nw::game {

class ControlsPanel : public Behaviour {
 public:
  NW_COMPONENT(ControlsPanel)

  template <class V>
  void reflect(V&) {}

  void awake() override;
  void ResetKeys();
};

}  // namespace nw::game
