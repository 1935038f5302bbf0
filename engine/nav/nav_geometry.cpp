/*
 * Collects the triangles and doorway volumes of a mesh build in flat arrays and derives a key from
 * them. Boxes and triangle lists both end as world-space vertices, index triples and one kind per
 * triangle, so indices_ must stay three times as long as kinds_. Vertices are not shared between
 * calls: each call appends its own and shifts its indices by the number already there.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>

#include "engine/nav/nav_hash.h"

namespace nw {
namespace {
// Bumped whenever the meaning of the inputs or the baked format changes, so old cache entries miss.
constexpr uint32_t kInputFormat = 2;

// Corner i of a unit box: bit 0 picks +x, bit 1 +y, bit 2 +z.
Vec3 corner(const Vec3& center, const Vec3& half, int i) {
  // For example i = 5 (binary 101) gives +x, -y, +z.
  return {center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
          center.z + ((i & 4) ? half.z : -half.z)};
}

// The six faces as corner quads.
constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                              {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
}  // namespace

// Heights and edges are inclusive, and the footprint may run either way round. With corners (0,0),
// (2,0), (2,2), (0,2) in x/z, the point (1,1) gives c = 2 at the first two edges, while (3,1)
// gives 2 and then -2 and is outside.
bool NavDoorwayVolume::contains(const Vec3& p) const {
  if (p.y < minY || p.y > maxY) return false;
  // Inside a convex footprint: on the same side of every edge.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec3& a = corners[i];
    const Vec3& b = corners[(i + 1) % 4];
    const float c = (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
    const int s = c > 0 ? 1 : c < 0 ? -1 : 0;
    // The point lies on the line of this edge, which decides nothing; the other edges do.
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

NavDoorwayVolume makeDoorwayVolume(const Mat4& localToWorld, const Vec3& center, const Vec3& size) {
  const Vec3 half = size * 0.5f;
  NavDoorwayVolume v;
  // The corners must follow the outline, since contains() tests the edge from each corner to the
  // next.
  const int order[4] = {0, 1, 5, 4};  // around the footprint: -x-z, +x-z, +x+z, -x+z
  for (int i = 0; i < 4; ++i)
    v.corners[i] = localToWorld.multiplyPoint(corner(center, {half.x, 0, half.z}, order[i]));
  v.minY = v.maxY = localToWorld.multiplyPoint(corner(center, half, 0)).y;
  // All eight corners count, because in a tilted box any of them can be the lowest or highest.
  for (int i = 1; i < 8; ++i) {
    const float y = localToWorld.multiplyPoint(corner(center, half, i)).y;
    v.minY = std::min(v.minY, y);
    v.maxY = std::max(v.maxY, y);
  }
  return v;
}

int NavGeometry::addVertex(const Vec3& v) {
  vertices_.push_back(v.x);
  vertices_.push_back(v.y);
  vertices_.push_back(v.z);
  return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavGeometry::addBox(const Mat4& localToWorld, const Vec3& center, const Vec3& size,
                         NavGeometryKind kind) {
  const Vec3 half = size * 0.5f;
  Vec3 world[8];
  for (int i = 0; i < 8; ++i) world[i] = localToWorld.multiplyPoint(corner(center, half, i));
  const Vec3 middle = localToWorld.multiplyPoint(center);
  // Taken before the vertices are added, so local corner i becomes base + i: with 8 vertices
  // present, corner 3 becomes 11.
  const int base = static_cast<int>(vertices_.size() / 3);
  for (const Vec3& w : world) addVertex(w);
  for (const auto& f : kFaces) {
    const Vec3 faceMiddle = (world[f[0]] + world[f[1]] + world[f[2]] + world[f[3]]) * 0.25f;
    // The normal should point from the box's middle towards the face. A mirroring transform
    // reverses it, and swapping the last two corners of both triangles turns them back.
    const Vec3 n = cross(world[f[1]] - world[f[0]], world[f[2]] - world[f[0]]);
    // Any transform (mirrors included) keeps faces pointing outwards.
    const bool flip = dot(n, faceMiddle - middle) < 0;
    const int tris[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
    for (const auto& t : tris) {
      indices_.push_back(base + t[0]);
      indices_.push_back(base + (flip ? t[2] : t[1]));
      indices_.push_back(base + (flip ? t[1] : t[2]));
      kinds_.push_back(kind);
    }
  }
}

void NavGeometry::addTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                               NavGeometryKind kind) {
  const int base = static_cast<int>(vertices_.size() / 3);
  const int count = static_cast<int>(vertices.size());
  for (const Vec3& v : vertices) addVertex(v);
  // One or two indices left over at the end are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Tested before base is added, as the indices refer to the caller's own list. The vertices of
    // a skipped triangle stay and still count in bounds() and hash().
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    indices_.push_back(base + a);
    indices_.push_back(base + b);
    indices_.push_back(base + c);
    kinds_.push_back(kind);
  }
}

void NavGeometry::clear() {
  vertices_.clear();
  indices_.clear();
  kinds_.clear();
  doorways_.clear();
}

bool NavGeometry::bounds(Vec3& min, Vec3& max) const {
  if (vertices_.empty()) return false;
  // Starts from a real vertex, so the origin does not slip into the bounds of a level far from it.
  min = max = {vertices_[0], vertices_[1], vertices_[2]};
  for (size_t i = 0; i < vertices_.size(); i += 3) {
    const Vec3 v{vertices_[i], vertices_[i + 1], vertices_[i + 2]};
    min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
    max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
  }
  return true;
}

// The order of vertices and triangles counts: the same shapes added in another order give another
// key. Lengths go in ahead of the arrays, so values cannot move from one array to the next and
// leave the same byte stream.
uint64_t NavGeometry::hash(const NavMeshSettings& s) const {
  uint64_t h = fnv1aValue(kInputFormat, kFnvOffset);
  for (float f : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight})
    h = fnv1aValue(f, h);
  h = fnv1aValue(static_cast<int32_t>(s.tileSize), h);
  h = fnv1aValue(static_cast<uint64_t>(vertices_.size()), h);
  h = fnv1a(vertices_.data(), vertices_.size() * sizeof(float), h);
  h = fnv1aValue(static_cast<uint64_t>(indices_.size()), h);
  for (int i : indices_) h = fnv1aValue(static_cast<int32_t>(i), h);
  // A kind is one byte wide, so the element count is also the byte count.
  h = fnv1a(kinds_.data(), kinds_.size(), h);
  h = fnv1aValue(static_cast<uint64_t>(doorways_.size()), h);
  for (const NavDoorwayVolume& d : doorways_) {
    for (const Vec3& c : d.corners)
      for (float f : {c.x, c.y, c.z}) h = fnv1aValue(f, h);
    h = fnv1aValue(d.minY, h);
    h = fnv1aValue(d.maxY, h);
  }
  return h;
}

}  // namespace nw
