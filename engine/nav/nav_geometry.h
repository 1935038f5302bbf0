#pragma once
// The input of a navigation mesh build: world-space triangles, each either walkable (floors, stairs, ramps)
// or a blocker (walls, solid furniture: solid, never walked on).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_types.h"

namespace nw {

enum class NavGeometryKind : uint8_t { Walkable, Blocker };

class NavGeometry {
 public:
  /// A box of `size` (m) around `center`, both in the space of `localToWorld`. Walkable boxes offer their
  /// upward faces (within the slope limit) as floor.
  void addBox(const Mat4& localToWorld, const Vec3& center, const Vec3& size, NavGeometryKind kind);
  /// Triangles as index triples into `vertices` (world space). A triangle is wound so that
  /// cross(b - a, c - a) points out of the solid (up for a floor). Out-of-range triples are skipped.
  void addTriangles(std::span<const Vec3> vertices, std::span<const int> indices, NavGeometryKind kind);
  void clear();

  bool empty() const { return indices_.empty(); }
  size_t triangleCount() const { return kinds_.size(); }
  /// x, y, z per vertex.
  const std::vector<float>& vertices() const { return vertices_; }
  /// Three vertex indices per triangle.
  const std::vector<int>& indices() const { return indices_; }
  /// One kind per triangle.
  const std::vector<NavGeometryKind>& kinds() const { return kinds_; }
  /// Bounds of every vertex; false when there are none.
  bool bounds(Vec3& min, Vec3& max) const;

  /// Stable key of these triangles together with the build settings (same inputs, same key).
  uint64_t hash(const NavMeshSettings& settings) const;

 private:
  int addVertex(const Vec3& v);
  std::vector<float> vertices_;
  std::vector<int> indices_;
  std::vector<NavGeometryKind> kinds_;
};

}  // namespace nw
