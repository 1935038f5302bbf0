#pragma once
// Shows a picture chosen at random from `sprites` on its object's image each time it is shown.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class ChangeImage : public Behaviour {
 public:
  NW_COMPONENT(ChangeImage)
  /// Content picture names.
  std::vector<std::string> sprites;

  template <class V>
  void reflect(V& v) {
    v("sprites", sprites);
  }
  /// With no sprites the image keeps its picture.
  void onEnable() override;
};

}  // namespace nw::game
