#pragma once
// The per-floor registries of the managers: every component of a type in a root's subtree (the root
// included), depth first in scene order, active objects only, collected once.

#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace nw::game {

template <typename T>
std::vector<Ref<T>> componentsUnder(const Ref<Transform>& root) {
  std::vector<Ref<T>> out;
  if (Transform* t = root.get())
    for (T* c : t->gameObject().template getComponentsInChildren<T>()) out.emplace_back(c);
  return out;
}

}  // namespace nw::game
