#pragma once
// Cells and portals: the rooms of a level as boxes and its doorways and openings as rectangles between
// them, so that a frame draws the room the eye is in and what its open doorways show (PortalVisibility).

#include <cstdint>
#include <span>

#include "engine/render/bounds.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw {

/// A space of the level, a box along the world axes: `center` from its object's position, `size`. Objects
/// whose bounds touch it are drawn when it is seen (PortalVisibility).
class VisCell final : public Behaviour {
 public:
  NW_COMPONENT(VisCell)

  /// Offset of the box's centre from the object's position, metres (the object's rotation and scale are
  /// not applied: cells do not move).
  Vec3 center;
  /// Edge lengths, metres.
  Vec3 size{1, 1, 1};
  /// With `ownAmbient`, the light that reaches every surface in the cell, instead of the view's own.
  bool ownAmbient = false;
  Color ambient = Color::black();

  Bounds bounds() const;

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void reflect(V& v) {
    v("center", center);
    v("size", size);
    v("ownAmbient", ownAmbient);
    v("ambient", ambient);
  }
};

/// A doorway or opening between two cells: a rectangle (a box thin along one axis, placed as a cell is)
/// that the view passes while `open`. What opens and shuts it (a door's leaves) sets `open`.
class VisPortal final : public Behaviour {
 public:
  NW_COMPONENT(VisPortal)

  Vec3 center;
  /// Edge lengths, metres; one of them is usually 0.
  Vec3 size{1, 1, 0};
  Ref<VisCell> cellA;
  Ref<VisCell> cellB;
  /// The view passes the portal.
  bool open = true;

  Bounds bounds() const;

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void reflect(V& v) {
    v("center", center);
    v("size", size);
    v("cellA", cellA);
    v("cellB", cellB);
    v("open", open);
  }
};

namespace VisRegistry {
/// The enabled cells and portals, in the order they were enabled (entries of destroyed ones read empty).
std::span<const Ref<VisCell>> cells();
std::span<const Ref<VisPortal>> portals();
/// Moves on whenever a cell or portal is enabled or disabled.
uint64_t generation();
}  // namespace VisRegistry

}  // namespace nw
