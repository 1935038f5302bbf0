#include "engine/render/vis_cell.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/transform.h"

namespace nw {
namespace {

template <class T>
std::vector<Ref<T>>& enabled() {
  static std::vector<Ref<T>> list;
  return list;
}

uint64_t& generationCounter() {
  static uint64_t g = 0;
  return g;
}

template <class T>
void add(T* item) {
  auto& list = enabled<T>();
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  list.emplace_back(item);
  ++generationCounter();
}

template <class T>
void remove(T* item) {
  std::erase_if(enabled<T>(), [item](const Ref<T>& r) { return !r || r.get() == item; });
  ++generationCounter();
}

Bounds placed(const Transform& t, const Vec3& center, const Vec3& size) {
  Vec3 e = size * 0.5f;
  e = {std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)};
  return {t.position() + center, e};
}

}  // namespace

Bounds VisCell::bounds() const { return placed(transform(), center, size); }
void VisCell::onEnable() { add(this); }
void VisCell::onDisable() { remove(this); }

Bounds VisPortal::bounds() const { return placed(transform(), center, size); }
void VisPortal::onEnable() { add(this); }
void VisPortal::onDisable() { remove(this); }

namespace VisRegistry {
std::span<const Ref<VisCell>> cells() { return enabled<VisCell>(); }
std::span<const Ref<VisPortal>> portals() { return enabled<VisPortal>(); }
uint64_t generation() { return generationCounter(); }
}  // namespace VisRegistry

}  // namespace nw
