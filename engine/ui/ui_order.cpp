#include "engine/ui/ui_order.h"

#include <algorithm>
#include <span>

#include "engine/ui/graphic.h"

namespace nw {
namespace detail {

bool uiVisible(const Component& element, int& sortOrder) {
  const Canvas* root = nullptr;
  for (const SceneObject* o = &element.gameObject(); o; o = o->parent())
    if (const Canvas* c = o->getComponent<Canvas>()) {
      if (!c->enabled()) return false;
      root = c;
    }
  sortOrder = root ? root->sortOrder : 0;
  return true;
}

namespace {
template <typename T>
int indexOf(const std::vector<std::unique_ptr<T>>& items, const T* item) {
  const auto it = std::find_if(items.begin(), items.end(), [&](const auto& p) { return p.get() == item; });
  return static_cast<int>(it - items.begin());
}

/// Where a walk of the scene meets the component, as a path compared element by element: its root's index,
/// then down through each object, then the component's index on its own object. On an object its
/// components come before its children, so a child counts as the object's number of components plus its
/// own index. Empty when the component's object is under none of `roots`.
std::vector<int> walkPlace(const Component& c, std::span<SceneObject* const> roots) {
  const SceneObject* o = &c.gameObject();
  std::vector<int> place{indexOf(o->components(), &c)};
  for (; o->parent(); o = o->parent())
    place.push_back(static_cast<int>(o->parent()->components().size()) + indexOf(o->parent()->children(), o));
  const auto root = std::find(roots.begin(), roots.end(), o);
  if (root == roots.end()) return {};
  place.push_back(static_cast<int>(root - roots.begin()));
  std::reverse(place.begin(), place.end());
  return place;
}
}  // namespace
}  // namespace detail

std::vector<Graphic*> graphicsInDrawOrder() {
  const std::vector<SceneObject*> roots = World::get().allRoots();
  struct Placed {
    Graphic* graphic;
    std::vector<int> place;
  };
  std::vector<Placed> placed;
  for (const Ref<Graphic>& ref : enabledGraphics()) {
    Graphic* g = ref.get();
    if (!g || !g->isActiveAndEnabled()) continue;
    std::vector<int> place = detail::walkPlace(*g, roots);
    if (!place.empty()) placed.push_back({g, std::move(place)});
  }
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.place < b.place; });
  std::vector<Graphic*> walked;
  walked.reserve(placed.size());
  for (const Placed& p : placed) walked.push_back(p.graphic);
  return detail::uiDrawOrder(walked, [](const Graphic&) { return true; });
}

}  // namespace nw
