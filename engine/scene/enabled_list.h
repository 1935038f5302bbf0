#pragma once
// The enabled components of one type, in the order they were enabled, kept by the components' own onEnable
// and onDisable: what a frame reads every time (cells, boxes, lights) is there without walking the scene.
// An entry whose component was destroyed without being disabled reads empty until the next add or remove.

#include <algorithm>
#include <span>
#include <vector>

#include "engine/scene/object.h"

namespace nw {

template <class T>
class EnabledList {
 public:
  void add(T* item) {
    std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    items_.emplace_back(item);
    ++generation_;
  }
  void remove(T* item) {
    std::erase_if(items_, [item](const Ref<T>& r) { return !r || r.get() == item; });
    ++generation_;
  }
  std::span<const Ref<T>> items() const { return items_; }
  /// Increases on every add and remove: an index of the items built at one generation holds until the next.
  uint64_t generation() const { return generation_; }

 private:
  std::vector<Ref<T>> items_;
  uint64_t generation_ = 0;
};

}  // namespace nw
