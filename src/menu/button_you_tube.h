#pragma once
// A link button that opens the game's video channel page in the browser.

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class ButtonYouTube : public Behaviour {
 public:
  NW_COMPONENT(ButtonYouTube)
  template <class V>
  void reflect(V&) {}

  void awake() override;
  /// Opens MenuLinks::current().videoChannelUrl (http or https only).
  void OpenUrlYouTube();
};

}  // namespace nw::game
