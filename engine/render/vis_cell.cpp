/*
 * Holds the lists of enabled cells and portals that PortalVisibility reads, and places their boxes
 * in the world. Enabling or disabling either kind changes its list and then moves the generation
 * on.
 */
#include "engine/render/vis_cell.h"

#include <cmath>

#include "engine/scene/enabled_list.h"
#include "engine/scene/transform.h"

namespace nw {
namespace {

template <class T>
EnabledList<T>& enabled() {
  static EnabledList<T> list;
  return list;
}

// Shared by cells and portals, so a single comparison notices a change in either list.
uint64_t& generationCounter() {
  static uint64_t g = 0;
  return g;
}

template <class T>
void add(T* item) {
  enabled<T>().add(item);
  ++generationCounter();
}

template <class T>
void remove(T* item) {
  enabled<T>().remove(item);
  ++generationCounter();
}

Bounds placed(const Transform& t, const Vec3& center, const Vec3& size) {
  Vec3 e = size * 0.5f;
  // A negative size would give negative extents, which overlap tests cannot use; -4 becomes an
  // extent of 2.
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
std::span<const Ref<VisCell>> cells() { return enabled<VisCell>().items(); }
std::span<const Ref<VisPortal>> portals() { return enabled<VisPortal>().items(); }
uint64_t generation() { return generationCounter(); }
}  // namespace VisRegistry

}  // namespace nw
