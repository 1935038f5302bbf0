#pragma once
// Clips what its object's descendants draw to its own rectangle (a minimap's window onto a larger plan).

#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/ui/rect.h"

namespace nw {

class RectMask : public Behaviour {
 public:
  NW_COMPONENT(RectMask)
  template <class V>
  void reflect(V&) {}
};

/// The screen rectangle that `o`'s drawing is clipped to: the intersection of the rectangles of every
/// enabled RectMask on its ancestors (its own object excluded); empty when nothing clips it.
std::optional<Rect> uiClipRect(const SceneObject& o);

}  // namespace nw
