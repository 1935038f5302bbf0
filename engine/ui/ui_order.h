#pragma once
// The order in which a canvas draws its elements and touches find them: by the sortOrder of their root
// canvas (higher on top), then in hierarchy order (later on top). Elements outside every canvas count as
// sort order 0. Only elements that are active and enabled, on objects with a RectTransform, and whose
// canvases are all enabled, take part.

#include <algorithm>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace nw {

class Graphic;

namespace detail {
/// Sort order of the element's root canvas, or -1 when a canvas above it is disabled.
bool uiVisible(const Component& element, int& sortOrder);

/// Of `elements` met in a walk of the scene (the roots, each object's components before its children),
/// those for which `keep` holds, bottom first.
template <typename T, typename Keep>
std::vector<T*> uiDrawOrder(const std::vector<T*>& elements, Keep&& keep) {
  struct Entry {
    T* element;
    int sortOrder;
  };
  std::vector<Entry> entries;
  for (T* e : elements) {
    int order = 0;
    if (keep(*e) && e->isActiveAndEnabled() && e->template getComponent<RectTransform>() &&
        detail::uiVisible(*e, order))
      entries.push_back({e, order});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.sortOrder < b.sortOrder; });
  std::vector<T*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.element);
  return out;
}
}  // namespace detail

/// Elements of type T for which `keep` holds, bottom first.
template <typename T, typename Keep>
std::vector<T*> uiDrawOrder(Keep&& keep) {
  return detail::uiDrawOrder(World::get().findObjectsOfType<T>(), keep);
}

/// The graphics a canvas draws, bottom first, as uiDrawOrder<Graphic>() finds them, but read from the
/// list of enabled graphics rather than by a walk over every object of the scene.
std::vector<Graphic*> graphicsInDrawOrder();

/// Elements of type T, bottom first.
template <typename T>
std::vector<T*> uiDrawOrder() {
  return uiDrawOrder<T>([](const T&) { return true; });
}

}  // namespace nw
