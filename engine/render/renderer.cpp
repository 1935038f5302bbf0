/*
 * Tracks the enabled box renderers in one list, whose generation tells callers when to read it
 * again, and works out a renderer's world box from its transform on every call, with nothing
 * cached.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/enabled_list.h"
#include "engine/scene/transform.h"

namespace nw {
namespace {
EnabledList<MeshRenderer>& enabledList() {
  static EnabledList<MeshRenderer> list;
  return list;
}
}  // namespace

void MeshRenderer::onEnable() { enabledList().add(this); }
void MeshRenderer::onDisable() { enabledList().remove(this); }
std::span<const Ref<MeshRenderer>> enabledMeshRenderers() { return enabledList().items(); }
uint64_t enabledMeshRenderersGeneration() { return enabledList().generation(); }

// A box of size (2, 1, 4) turned 90 degrees about y has world extents (2, 0.5, 1). At angles
// between, the result is larger than the body.
Bounds MeshRenderer::bounds() const {
  const Mat4 m = transform().localToWorldMatrix();
  const Vec3 c = m.multiplyPoint(center);
  // Each local axis of the box contributes the absolute value of its world image to the extents.
  const Vec3 half = size * 0.5f;
  const Vec3 ax = m.multiplyVector({half.x, 0, 0});
  const Vec3 ay = m.multiplyVector({0, half.y, 0});
  const Vec3 az = m.multiplyVector({0, 0, half.z});
  const Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
               std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
               std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {c, e};
}

}  // namespace nw
