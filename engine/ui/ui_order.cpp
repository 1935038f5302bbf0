#include "engine/ui/ui_order.h"

namespace nw::detail {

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

}  // namespace nw::detail
