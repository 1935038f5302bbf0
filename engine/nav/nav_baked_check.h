#pragma once
// A baked mesh read from disk is untrusted: Detour follows the counts, offsets and indices inside its tiles
// without checking them, so a tile whose checksum was made to match can make it read and write far outside
// its buffers. This check walks every tile cache layer and every mesh tile the way Detour will, before
// Detour sees them.

#include <string>

#include "engine/nav/nav_bake.h"

namespace nw {

/// Most layers (stacked walkable levels) a tile keeps.
inline constexpr int kNavMaxLayersPerTile = 32;

/// Bits of a polygon ref that number the tiles of a mesh holding `tiles` tiles (the rest of the 22 bits
/// number the polygons in a tile).
int navTileBits(int tiles);

/// What is wrong with `baked` for a mesh of `grid`: its settings, tile grid and origin must be those of the
/// grid, every layer must decode to a whole layer of the tile size whose links stay inside it, and every
/// mesh tile must be laid out as its header says with every vertex, neighbour, detail, tree and off-mesh
/// index inside its arrays. Empty when Detour can be handed it.
std::string checkNavBaked(const NavBakedMesh& baked, const NavGrid& grid);

}  // namespace nw
