#pragma once
// The box every box renderer draws: a unit cube (-0.5..0.5 on each axis), its faces cut into a grid of
// pieces. The 3D view works its fog out at the corners of the pieces and interpolates it, so on a large face
// (a corridor's floor) the pieces keep that close to what each pixel would get.

#include <array>
#include <cstdint>
#include <vector>

namespace nw {

struct BoxMesh {
  struct Vertex {
    float x, y, z, nx, ny, nz;
  };
  std::vector<Vertex> vertices;
  /// Triangles, counter-clockwise seen from outside.
  std::vector<uint16_t> indices;
};

/// Most pieces along one side of a box.
constexpr int kMaxBoxPieces = 16;

/// The unit cube with each face cut into `pieces[a]` equal strips along axis a (x, y, z), each at least 1
/// and at most kMaxBoxPieces.
BoxMesh cutBox(const std::array<int, 3>& pieces);

/// Pieces along a side `metres` long so that none is longer than `longest` metres, within 1..kMaxBoxPieces.
int piecesAlong(float metres, float longest);

}  // namespace nw
