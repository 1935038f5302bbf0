#pragma once
// Renderers give an object a visible body. Nothing draws yet; what they carry is their material and the
// box they take up in the world, which frustum tests use.

#include <cstdint>
#include <span>

#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw {

class Renderer : public Behaviour {
 public:
  /// The look of the body; assign another material to change it.
  Material material;

  /// The world-axis box around the body as its transform places it now.
  virtual Bounds bounds() const = 0;
};

/// A renderer whose mesh is a box: `center` and `size` in the object's local space.
class MeshRenderer final : public Renderer {
 public:
  NW_COMPONENT(MeshRenderer)

  /// Centre of the box mesh in local space, metres before scaling.
  Vec3 center;
  /// Edge lengths of the box mesh in local space, metres before scaling.
  Vec3 size{1, 1, 1};

  Bounds bounds() const override;

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void reflect(V& v) {
    v("material", material);
    v("center", center);
    v("size", size);
  }
};

/// The enabled box renderers, in the order they were enabled (entries of destroyed ones read empty).
std::span<const Ref<MeshRenderer>> enabledMeshRenderers();
/// Increases whenever a box renderer is enabled or disabled (the list above then changes).
uint64_t enabledMeshRenderersGeneration();

}  // namespace nw
