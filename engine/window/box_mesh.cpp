/*
 * Builds a unit cube as six separate grids of quads, each corner carrying its own face's normal,
 * and works out from a side's length how many strips that side needs.
 */
#include "engine/window/box_mesh.h"

#include <algorithm>
#include <cmath>

namespace nw {

BoxMesh cutBox(const std::array<int, 3>& pieces) {
  // Each face: normal n and two in-plane axes a and b with a × b = -n, so every face turns the same way.
  const float faces[6][9] = {
      {1, 0, 0, 0, 0, 1, 0, 1, 0},   {-1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
      {0, -1, 0, 1, 0, 0, 0, 0, -1}, {0, 0, 1, -1, 0, 0, 0, 1, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0},
  };
  // An in-plane axis has one non-zero part, which picks the entry of pieces: {1, 2, 3} cuts the +x
  // face into 3 along z and 2 along y.
  auto count = [&](const float* axis) {
    const int i = axis[0] != 0 ? 0 : (axis[1] != 0 ? 1 : 2);
    return std::clamp(pieces[static_cast<size_t>(i)], 1, kMaxBoxPieces);
  };
  BoxMesh mesh;
  for (const auto& f : faces) {
    const int base = static_cast<int>(mesh.vertices.size());
    const int na = count(f + 3), nb = count(f + 6);
    for (int j = 0; j <= nb; ++j)
      for (int i = 0; i <= na; ++i) {
        const float a = -1 + 2 * static_cast<float>(i) / static_cast<float>(na);
        const float b = -1 + 2 * static_cast<float>(j) / static_cast<float>(nb);
        mesh.vertices.push_back({0.5f * (f[0] + a * f[3] + b * f[6]), 0.5f * (f[1] + a * f[4] + b * f[7]),
                                 0.5f * (f[2] + a * f[5] + b * f[8]), f[0], f[1], f[2]});
      }
    for (int j = 0; j < nb; ++j)
      for (int i = 0; i < na; ++i) {
        const int c0 = base + j * (na + 1) + i, c1 = c0 + 1, c3 = c0 + na + 1, c2 = c3 + 1;
        // The indices fit in 16 bits: at most 6 · 17 · 17 = 1734 vertices.
        for (int k : {c0, c1, c2, c0, c2, c3}) mesh.indices.push_back(static_cast<uint16_t>(k));
      }
  }
  return mesh;
}

int piecesAlong(float metres, float longest) {
  if (!(metres > 0) || !(longest > 0)) return 1;
  const float n = std::ceil(metres / longest);
  // Compared as a float, so a huge quotient is not cast to int. With a longest of 2, 5 m gives 3
  // and 40 m is capped at 16.
  return n >= kMaxBoxPieces ? kMaxBoxPieces : std::max(1, static_cast<int>(n));
}

}  // namespace nw
