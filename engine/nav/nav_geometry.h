#pragma once
// The input of a navigation mesh build: world-space triangles, each either walkable (floors, stairs, ramps)
// or a blocker (walls, solid furniture: solid, never walked on), and the doorway volumes whose walkable
// surface becomes polygons of their own.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_types.h"

namespace nw {

enum class NavGeometryKind : uint8_t { Walkable, Blocker };

/// An upright box in world space as a doorway volume of the build: its footprint (four corners in order
/// around it; their y is the box's middle height) and the heights it spans, m.
struct NavDoorwayVolume {
  Vec3 corners[4];
  float minY = 0;
  float maxY = 0;
  /// Whether the point's x/z lies in the footprint and its y within the heights.
  bool contains(const Vec3& p) const;
  bool operator==(const NavDoorwayVolume&) const = default;
};

/// The volume of a box of `size` (m) around `center`, both in the space of `localToWorld`. A box turned
/// about a horizontal axis marks the footprint of its own x/z axes.
NavDoorwayVolume makeDoorwayVolume(const Mat4& localToWorld, const Vec3& center, const Vec3& size);

class NavGeometry {
 public:
  /// A box of `size` (m) around `center`, both in the space of `localToWorld`. Walkable boxes offer their
  /// upward faces (within the slope limit) as floor.
  void addBox(const Mat4& localToWorld, const Vec3& center, const Vec3& size, NavGeometryKind kind);
  /// Triangles as index triples into `vertices` (world space). A triangle is wound so that
  /// cross(b - a, c - a) points out of the solid (up for a floor). Out-of-range triples are skipped.
  void addTriangles(std::span<const Vec3> vertices, std::span<const int> indices, NavGeometryKind kind);
  /// A doorway: the walkable surface inside `volume` becomes doorway polygons (NavDoorway).
  void addDoorway(const NavDoorwayVolume& volume) { doorways_.push_back(volume); }
  void clear();

  bool empty() const { return indices_.empty(); }
  size_t triangleCount() const { return kinds_.size(); }
  /// x, y, z per vertex.
  const std::vector<float>& vertices() const { return vertices_; }
  /// Three vertex indices per triangle.
  const std::vector<int>& indices() const { return indices_; }
  /// One kind per triangle.
  const std::vector<NavGeometryKind>& kinds() const { return kinds_; }
  const std::vector<NavDoorwayVolume>& doorways() const { return doorways_; }
  /// Bounds of every vertex; false when there are none.
  bool bounds(Vec3& min, Vec3& max) const;

  /// Stable key of these triangles and doorways together with the build settings (same inputs, same key).
  uint64_t hash(const NavMeshSettings& settings) const;

 private:
  int addVertex(const Vec3& v);
  std::vector<float> vertices_;
  std::vector<int> indices_;
  std::vector<NavGeometryKind> kinds_;
  std::vector<NavDoorwayVolume> doorways_;
};

}  // namespace nw
