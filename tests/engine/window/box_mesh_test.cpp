// The box the 3D view draws, cut into pieces: closed, turned outwards, covering each face once, and the
// number of pieces a side gets.

#include "engine/window/box_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace nw {
namespace {

using Point = std::tuple<long, long, long>;

/// A vertex's place in whole 1/960ths, so corners shared by two faces compare equal.
Point at(const BoxMesh::Vertex& v) {
  auto q = [](float c) { return std::lround(c * 960); };
  return {q(v.x), q(v.y), q(v.z)};
}

TEST(BoxMesh, EveryCutBoxIsClosedTurnedOutwardsAndCoversEachFaceOnce) {
  const std::array<int, 3> cases[] = {{1, 1, 1}, {2, 1, 1}, {1, 3, 5}, {4, 4, 4}, {16, 2, 7}, {0, 40, 1}};
  for (const auto& pieces : cases) {
    const BoxMesh mesh = cutBox(pieces);
    SCOPED_TRACE(testing::Message() << pieces[0] << " x " << pieces[1] << " x " << pieces[2]);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Each directed edge once, and its reverse once: no crack where faces or pieces meet, no piece turned
    // the other way.
    std::map<std::pair<Point, Point>, int> edges;
    double area[6] = {};
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const BoxMesh::Vertex& a = mesh.vertices[mesh.indices[t]];
      const BoxMesh::Vertex& b = mesh.vertices[mesh.indices[t + 1]];
      const BoxMesh::Vertex& c = mesh.vertices[mesh.indices[t + 2]];
      for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &c}, std::pair{&c, &a}})
        ++edges[{at(*p), at(*q)}];
      // The three corners on the face their normal names.
      for (const BoxMesh::Vertex* v : {&a, &b, &c}) {
        EXPECT_FLOAT_EQ(v->x * a.nx + v->y * a.ny + v->z * a.nz, 0.5f);
        EXPECT_EQ(std::tie(v->nx, v->ny, v->nz), std::tie(a.nx, a.ny, a.nz));
      }
      // (b - a) × (c - a) along -n, as the uncut box the renderer's culling was set for.
      const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
      const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
      const float cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
      const float along = cx * a.nx + cy * a.ny + cz * a.nz;
      EXPECT_LT(along, 0);
      const int face = (a.nx != 0 ? 0 : a.ny != 0 ? 2 : 4) + ((a.nx + a.ny + a.nz) < 0 ? 1 : 0);
      area[face] += -along / 2;
    }
    for (const auto& [edge, uses] : edges) {
      EXPECT_EQ(uses, 1);
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
    }
    for (double a : area) EXPECT_NEAR(a, 1.0, 1e-5);
    // Pieces as asked, within the limits.
    size_t quads = 0;
    const int n[3] = {std::clamp(pieces[0], 1, kMaxBoxPieces), std::clamp(pieces[1], 1, kMaxBoxPieces),
                      std::clamp(pieces[2], 1, kMaxBoxPieces)};
    for (int axis = 0; axis < 3; ++axis)
      quads += 2u * static_cast<size_t>(n[(axis + 1) % 3] * n[(axis + 2) % 3]);
    EXPECT_EQ(mesh.indices.size(), quads * 6);
  }
}

TEST(BoxMesh, ASideGetsTheFewestPiecesNoneLongerThanAsked) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float metres, longest;
    int pieces;
  } cases[] = {{0.3f, 2, 1}, {2, 2, 1},  {2.01f, 2, 2}, {7, 2, 4}, {31.9f, 2, 16}, {500, 2, 16},
               {0, 2, 1},    {-3, 2, 1}, {nan, 2, 1},   {3, 0, 1}, {1, 0.25f, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(piecesAlong(c.metres, c.longest), c.pieces) << c.metres << " / " << c.longest;
}

}  // namespace
}  // namespace nw
