#pragma once
// A texture drawn as it is (no sprite), tinted by its colour; uvRect picks the part of the texture shown.

#include <memory>

#include "engine/scene/component_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace nw {

struct Texture;  // engine/platform/texture.h

class RawImage : public Graphic {
 public:
  NW_COMPONENT(RawImage)
  /// Set in code (a loaded or downloaded picture); nothing is drawn while it is empty.
  std::shared_ptr<Texture> texture;
  /// In texture fractions, (0, 0, 1, 1) for the whole texture.
  Rect uvRect{0, 0, 1, 1};

  template <class V>
  void reflect(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }
};

}  // namespace nw
