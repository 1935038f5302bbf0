/*
 * Tests baked navigation bytes before their values serve as sizes or indices. checkNavBaked runs
 * one Checker, which compares the mesh with the level's grid, decodes each layer, walks each mesh
 * tile and stops at the first problem. The result is a short reason, or an empty string when no
 * test failed. Order counts: the polygon limit is set before mesh tiles are read, layer keys are
 * sorted before tiles are looked up among them, and a tile's counts are tested before its arrays
 * are located.
 */
#include "engine/nav/nav_baked_check.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/nav/nav_rle.h"

namespace nw {
namespace {
using TileKey = std::tuple<int, int, int>;

// The box every coordinate of a sound mesh lies in: the grid, a cell wider, and as high as a layer reaches.
struct GridBox {
  float lo[3];
  float hi[3];
  // The range test is negated as a whole so that a NaN coordinate, which fails every comparison,
  // counts as outside.
  bool contains(const float* p) const {
    for (int i = 0; i < 3; ++i)
      if (!(p[i] >= lo[i] && p[i] <= hi[i])) return false;
    return true;
  }
};

// The vertical slack is 256 cells plus a metre: with cells 0.2 m high, 52.2 m below the origin and
// above the top.
GridBox gridBox(const NavGrid& grid, const NavMeshSettings& s) {
  const float tile = static_cast<float>(s.tileSize) * s.cellSize;
  const float up = 256.0f * s.cellHeight + 1.0f;
  return {{grid.origin.x - s.cellSize, grid.origin.y - up, grid.origin.z - s.cellSize},
          {grid.origin.x + static_cast<float>(grid.tilesX) * tile + s.cellSize, grid.top.y + up,
           grid.origin.z + static_cast<float>(grid.tilesZ) * tile + s.cellSize}};
}

// False when v is NaN or infinite, so callers that reject on !near reject those too.
bool near(float v, float expected, float tolerance) { return std::fabs(v - expected) <= tolerance; }

// Keeps references to the mesh and the grid, so it must not outlive them. Serves a single run():
// layerKeys_ is never cleared, and a second run would report its own keys as duplicates.
class Checker {
 public:
  Checker(const NavBakedMesh& baked, const NavGrid& grid)
      : baked_(baked), s_(baked.settings), grid_(grid), box_(gridBox(grid, baked.settings)) {}

  std::string run() {
    // The grid comes first because inGrid and the tile bounds rely on these counts later.
    if (baked_.tilesX != grid_.tilesX || baked_.tilesZ != grid_.tilesZ)
      return "its tile grid is not that of the level";
    if (!(baked_.origin == grid_.origin)) return "its origin is not that of the level";
    if (baked_.maxLayers < 1 || baked_.maxLayers > kNavMaxLayersPerTile)
      return "its layer count is out of range";
    // Multiplied in 64 bits so that large tile counts do not overflow an int. A grid of 10 by 10
    // tiles with 2 layers has 200 places.
    const long long slots = static_cast<long long>(baked_.tilesX) * baked_.tilesZ * baked_.maxLayers;
    if (baked_.layers.empty() || static_cast<long long>(baked_.layers.size()) > slots)
      return "it holds " + std::to_string(baked_.layers.size()) + " layers for " + std::to_string(slots) +
             " places";
    if (static_cast<long long>(baked_.meshTiles.size()) > static_cast<long long>(baked_.layers.size()))
      return "it holds more mesh tiles than layers";
    // Tile and polygon numbers share 22 bits. 200 places take 8 bits, which leaves 14, or at most
    // 16384 polygons in a tile.
    maxPolys_ = 1 << (22 - navTileBits(static_cast<int>(slots)));
    for (size_t i = 0; i < baked_.layers.size(); ++i)
      if (std::string e = layer(baked_.layers[i]); !e.empty()) return "layer " + std::to_string(i) + ": " + e;
    // Sorting puts equal keys side by side for adjacent_find, and the binary search further down
    // needs the same order.
    std::sort(layerKeys_.begin(), layerKeys_.end());
    if (std::adjacent_find(layerKeys_.begin(), layerKeys_.end()) != layerKeys_.end())
      return "two layers share a place";
    std::vector<TileKey> tileKeys;
    for (size_t i = 0; i < baked_.meshTiles.size(); ++i) {
      if (std::string e = meshTile(baked_.meshTiles[i]); !e.empty())
        return "mesh tile " + std::to_string(i) + ": " + e;
      // meshTile leaves the place it read in tileKey_, valid here because it returned no error.
      tileKeys.push_back(tileKey_);
    }
    std::sort(tileKeys.begin(), tileKeys.end());
    if (std::adjacent_find(tileKeys.begin(), tileKeys.end()) != tileKeys.end())
      return "two mesh tiles share a place";
    // A mesh tile is built from a layer, so each needs one at its place. The reverse is not
    // required: a layer may lack a mesh tile.
    for (const TileKey& k : tileKeys)
      if (!std::binary_search(layerKeys_.begin(), layerKeys_.end(), k)) return "a mesh tile has no layer";
    return {};
  }

 private:
  bool inGrid(int tx, int ty, int layer) const {
    return tx >= 0 && tx < baked_.tilesX && ty >= 0 && ty < baked_.tilesZ && layer >= 0 &&
           layer < baked_.maxLayers;
  }

  std::string layer(const std::vector<uint8_t>& bytes) {
    const size_t headerSize = static_cast<size_t>(dtAlign4(sizeof(dtTileCacheLayerHeader)));
    // Equal size fails as well, since compressed cells must follow the header.
    if (bytes.size() <= headerSize) return "shorter than its header";
    dtTileCacheLayerHeader h;
    // Copied out, so the fields are read from a properly aligned header.
    std::memcpy(&h, bytes.data(), sizeof(h));
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) return "not a tile cache layer";
    if (!inGrid(h.tx, h.ty, h.tlayer)) return "its place is outside the grid";
    layerKeys_.emplace_back(h.tx, h.ty, h.tlayer);
    const int w = h.width, d = h.height;
    if (w != s_.tileSize || d != s_.tileSize) return "its size is not the tile size";
    // The fields are unsigned, so only upper limits and order need testing. maxx and maxy are
    // inclusive: in a 48-cell layer they reach 47 at most.
    if (h.minx > h.maxx || h.maxx >= w || h.miny > h.maxy || h.maxy >= d || h.hmin > h.hmax)
      return "its used region is out of range";
    const float tile = static_cast<float>(s_.tileSize) * s_.cellSize;
    const float x0 = grid_.origin.x + static_cast<float>(h.tx) * tile;
    const float z0 = grid_.origin.z + static_cast<float>(h.ty) * tile;
    // One cell of tolerance absorbs rounding in the stored bounds. The containment tests also
    // cover the heights, which have no expected value to compare with.
    if (!near(h.bmin[0], x0, s_.cellSize) || !near(h.bmin[2], z0, s_.cellSize) ||
        !near(h.bmax[0], x0 + tile, s_.cellSize) || !near(h.bmax[2], z0 + tile, s_.cellSize) ||
        !box_.contains(h.bmin) || !box_.contains(h.bmax) || !(h.bmin[1] <= h.bmax[1]))
      return "its bounds are not its tile's";
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(d);
    // Three planes of one byte per cell lie in a row: heights, areas, then links. The buffer is
    // reused from layer to layer.
    grid3_.resize(cells * 3);
    size_t written = 0;
    if (!rleDecode(bytes.data() + headerSize, bytes.size() - headerSize, grid3_.data(), grid3_.size(),
                   written) ||
        written != grid3_.size())
      return "its cells do not decode to a whole layer";
    // Only cells on the layer's edge can link outside it. Directions as the layer builder numbers them:
    // bit 0 -x, bit 1 +z, bit 2 +x, bit 3 -z.
    const uint8_t* cons = grid3_.data() + cells * 2;
    const auto con = [&](int x, int y) { return cons[static_cast<size_t>(x) + static_cast<size_t>(y) * w]; };
    // Row 0 may not link towards -z (bit 3, value 8), nor the last row towards +z (bit 1, value
    // 2).
    for (int x = 0; x < w; ++x)
      if ((con(x, 0) & 8u) || (con(x, d - 1) & 2u)) return "a cell links outside the layer";
    // Likewise column 0 may not link towards -x (value 1), nor the last column towards +x (value
    // 4).
    for (int y = 0; y < d; ++y)
      if ((con(0, y) & 1u) || (con(w - 1, y) & 4u)) return "a cell links outside the layer";
    return {};
  }

  // Offset of an array of `count` T, which then lies behind it in `offset`.
  template <typename T>
  static size_t take(size_t& offset, int count) {
    const size_t start = offset;
    // Each array is padded to a multiple of 4 bytes, so 10 bytes advance the offset by 12. The
    // caller's count limits keep the product within an int.
    offset += static_cast<size_t>(dtAlign4(static_cast<int>(sizeof(T)) * count));
    return start;
  }

  std::string meshTile(const std::vector<uint8_t>& bytes) {
    const size_t headerSize = static_cast<size_t>(dtAlign4(sizeof(dtMeshHeader)));
    if (bytes.size() < headerSize) return "shorter than its header";
    const auto* h = reinterpret_cast<const dtMeshHeader*>(bytes.data());
    if (h->magic != DT_NAVMESH_MAGIC || h->version != DT_NAVMESH_VERSION) return "not a mesh tile";
    if (!inGrid(h->x, h->y, h->layer)) return "its place is outside the grid";
    tileKey_ = {h->x, h->y, h->layer};
    // Each count is checked before any size is formed from it.
    constexpr int kMaxCount = 1 << 20;
    // The cap also keeps the later sums and products of these counts from overflowing.
    for (int c : {h->vertCount, h->maxLinkCount, h->detailMeshCount, h->detailVertCount, h->detailTriCount,
                  h->bvNodeCount, h->offMeshConCount, h->offMeshBase})
      if (c < 0 || c > kMaxCount) return "a count is out of range";
    if (h->polyCount < 1 || h->polyCount > maxPolys_) return "its polygon count is out of range";
    if (h->vertCount < 3 || h->maxLinkCount < 1) return "it has too few vertices or links";
    // Ground polygons come first. With 10 of them and 2 connections, offMeshBase is 10 and
    // polyCount 12.
    if (h->offMeshBase > h->polyCount || h->offMeshBase + h->offMeshConCount != h->polyCount)
      return "its off-mesh connections are not the last polygons";
    // Each ground polygon uses the detail mesh of the same index, so there must be at least that
    // many.
    if (h->detailMeshCount < h->offMeshBase) return "it has fewer detail meshes than polygons";
    // Compared exactly, so a tile made with even slightly different agent sizes is refused.
    if (!(h->walkableHeight == s_.agentHeight && h->walkableRadius == s_.agentRadius &&
          h->walkableClimb == s_.maxClimb))
      return "it was built for another agent";
    if (!box_.contains(h->bmin) || !box_.contains(h->bmax) || !(h->bmin[0] <= h->bmax[0]) ||
        !(h->bmin[1] <= h->bmax[1]) || !(h->bmin[2] <= h->bmax[2]))
      return "its bounds lie outside the grid";
    // The factor is cells per metre, so its product with the cell size is 1: 4 times 0.25, for
    // example. A tile without a tree skips this test.
    if (h->bvNodeCount > 0 && !near(h->bvQuantFactor * s_.cellSize, 1.0f, 1e-3f))
      return "its tree is quantised for another cell size";

    // The arrays are taken in the order Detour lays them out in a tile; another order would shift
    // each later offset.
    size_t offset = headerSize;
    const size_t vertsAt = take<float>(offset, h->vertCount * 3);
    const size_t polysAt = take<dtPoly>(offset, h->polyCount);
    take<dtLink>(offset, h->maxLinkCount);  // rewritten by Detour when the tile is added
    const size_t detailsAt = take<dtPolyDetail>(offset, h->detailMeshCount);
    const size_t detailVertsAt = take<float>(offset, h->detailVertCount * 3);
    const size_t detailTrisAt = take<unsigned char>(offset, h->detailTriCount * 4);
    const size_t nodesAt = take<dtBVNode>(offset, h->bvNodeCount);
    const size_t consAt = take<dtOffMeshConnection>(offset, h->offMeshConCount);
    // An exact match proves that every array located above lies inside the buffer, so nothing is
    // read through the pointers before this.
    if (offset != bytes.size()) return "its size is not what its header says";
    const uint8_t* base = bytes.data();
    const auto* verts = reinterpret_cast<const float*>(base + vertsAt);
    const auto* polys = reinterpret_cast<const dtPoly*>(base + polysAt);
    const auto* details = reinterpret_cast<const dtPolyDetail*>(base + detailsAt);
    const auto* detailVerts = reinterpret_cast<const float*>(base + detailVertsAt);
    const auto* detailTris = base + detailTrisAt;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(base + nodesAt);
    const auto* cons = reinterpret_cast<const dtOffMeshConnection*>(base + consAt);

    for (int i = 0; i < h->vertCount; ++i)
      if (!box_.contains(verts + i * 3)) return "a vertex lies outside the grid";
    for (int i = 0; i < h->detailVertCount; ++i)
      if (!box_.contains(detailVerts + i * 3)) return "a detail vertex lies outside the grid";
    // The index decides the kind a polygon must have: ground below offMeshBase, connection from
    // there on.
    for (int i = 0; i < h->polyCount; ++i)
      if (std::string e = poly(*h, polys[i], i < h->offMeshBase); !e.empty())
        return "polygon " + std::to_string(i) + ": " + e;
    for (int i = 0; i < h->detailMeshCount; ++i) {
      const dtPolyDetail& pd = details[i];
      // Added in 64 bits, because a large 32-bit base plus a count could wrap round to a small
      // number and pass.
      if (uint64_t{pd.vertBase} + pd.vertCount > static_cast<uint64_t>(h->detailVertCount) ||
          uint64_t{pd.triBase} + pd.triCount > static_cast<uint64_t>(h->detailTriCount))
        return "detail mesh " + std::to_string(i) + " reaches past the detail arrays";
      // Beyond this point polys[i] is read, and only indices below offMeshBase are known to have a
      // ground polygon.
      if (i >= h->offMeshBase) continue;
      // Detour's nearest point on a polygon walks the edges of its detail triangles and expects to meet one.
      if (pd.triCount == 0) return "detail mesh " + std::to_string(i) + " has no triangles";
      // Detail triangles number the polygon's own vertices first and the extra detail vertices
      // after them. With 4 and 2 of these, 0 to 5 are valid.
      const unsigned limit = unsigned{polys[i].vertCount} + pd.vertCount;
      bool boundary = false;
      for (unsigned t = 0; t < pd.triCount; ++t) {
        const unsigned char* tri = detailTris + (size_t{pd.triBase} + t) * 4;
        if (tri[0] >= limit || tri[1] >= limit || tri[2] >= limit)
          return "detail mesh " + std::to_string(i) + " names a vertex it does not have";
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[2] == tri[0])
          return "detail mesh " + std::to_string(i) + " has a triangle with a corner twice";
        // The fourth byte holds two flag bits per edge, and 0x15 picks the lower bit of each of
        // the three.
        boundary = boundary || (tri[3] & 0x15) != 0;  // an edge flagged as the polygon's boundary
      }
      // ... and, off the polygon, for the nearest of its boundary edges.
      if (!boundary) return "detail mesh " + std::to_string(i) + " has no boundary edge";
    }
    for (int i = 0; i < h->bvNodeCount; ++i) {
      const int n = nodes[i].i;
      // A value of 0 or more is a leaf's polygon index; a negative one says how many nodes to
      // skip. In a tree of 10, node 4 may skip 6 at most, which lands just past the end. INT32_MIN
      // is refused first because it cannot be negated.
      if (n >= 0 ? n >= h->polyCount : (n == INT32_MIN || -n > h->bvNodeCount - i))
        return "its tree points outside itself";
    }
    for (int i = 0; i < h->offMeshConCount; ++i) {
      const dtOffMeshConnection& c = cons[i];
      // Connections and their polygons run in parallel: with offMeshBase 10, connection 1 must
      // name polygon 11. Both end points, three floats each, must lie in the box.
      if (c.poly != h->offMeshBase + i || !box_.contains(c.pos) || !box_.contains(c.pos + 3) ||
          !navWithinRadius(c.rad))
        return "off-mesh connection " + std::to_string(i) + " is out of range";
    }
    return {};
  }

  // A NaN radius fails both comparisons and is refused.
  static bool navWithinRadius(float r) { return r >= 0 && r <= 1000.0f; }

  // Checks one polygon against the header's counts. meshTile has already tested those, so they can
  // serve as limits here.
  static std::string poly(const dtMeshHeader& h, const dtPoly& p, bool ground) {
    if (p.getType() != (ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION)) return "wrong type";
    // The upper limit also keeps the loop below inside the fixed-size verts and neis arrays.
    if (ground ? (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) : p.vertCount != 2)
      return "wrong vertex count";
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return "a vertex index is out of range";
      if (!ground) continue;
      // The mask 0x7ff9 leaves only the values 0, 2, 4 and 6 beside the external flag: 0x8004
      // passes and 0x8001 does not. An inner neighbour may be offMeshBase at most, which is the
      // last ground polygon plus one.
      const unsigned n = p.neis[j];
      // 0: no neighbour; 1..n: the neighbour's index + 1; a portal: the external flag and an even side.
      if (n & DT_EXT_LINK ? (n & 0x7ff9u) != 0 : n > static_cast<unsigned>(h.offMeshBase))
        return "a neighbour is out of range";
    }
    return {};
  }

  const NavBakedMesh& baked_;
  const NavMeshSettings& s_;
  const NavGrid& grid_;
  const GridBox box_;
  int maxPolys_ = 0;
  std::vector<TileKey> layerKeys_;
  // Place of the mesh tile last read by meshTile, for run() to collect.
  TileKey tileKey_;
  std::vector<uint8_t> grid3_;
};
}  // namespace

// Bits needed to number `tiles` places, from 0 to 14: 200 rounds up to 256 and gives 8. Zero or
// less counts as one tile and gives 0. The cap of 14 leaves at least 8 of the 22 bits for
// polygons, or 256 in a tile.
int navTileBits(int tiles) {
  const unsigned int n = dtNextPow2(static_cast<unsigned int>(std::max(tiles, 1)));
  return std::min(static_cast<int>(dtIlog2(n)), 14);
}

// The limits come from the settings stored in `baked` itself, while `grid` has to be worked out
// from the level for the comparison to mean anything.
std::string checkNavBaked(const NavBakedMesh& baked, const NavGrid& grid) {
  return Checker(baked, grid).run();
}

}  // namespace nw
