/*
 * Turns level geometry into compressed tile cache layers, one tile at a time. bakeNavMesh takes
 * the grid from navGridFor, sorts the triangles by kind and slope once, then for each tile gathers
 * those that touch it, voxelises them, filters and erodes the surface, marks doorways, splits the
 * result into layers and compresses them. Each Recast step works on what the one before left, so
 * their order matters. A failed step ends the whole bake with false, and the output may then hold
 * layers of earlier tiles.
 */
#include "engine/nav/nav_bake.h"

#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/log.h"
#include "engine/nav/nav_baked_check.h"
#include "engine/nav/nav_limits.h"
#include "engine/nav/nav_rle.h"

namespace nw {
namespace {

// Lets unique_ptr free each Recast object with its matching function, so the early returns in the
// tile loop release them too.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
  void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
  void operator()(rcHeightfieldLayerSet* h) const { rcFreeHeightfieldLayerSet(h); }
};

// A triangle's extent on the ground plane. Height is left out because the grid divides the level
// only in x and z.
struct TriangleBounds {
  float minX, minZ, maxX, maxZ;
};

// Converts metres to whole cells. The bounds stay zero here; bakeNavMesh sets them for each tile.
rcConfig makeConfig(const NavMeshSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so rounding never lets the agent through
  // where it would not fit. With cells 0.2 m high and wide, a height of 1.9 m becomes 10 cells, a
  // climb of 0.5 m becomes 2 and a radius of 0.5 m becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  // The margin is wider than the erosion radius, so walls just outside a tile wear away the
  // surface inside it. A radius of 3 cells gives a border of 6, and a 48-cell tile is voxelised 60
  // cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  return cfg;
}
}  // namespace

bool navGridFor(const NavGeometry& geometry, const NavMeshSettings& settings, NavGrid& out,
                std::string& problem) {
  problem = navSettingsProblem(settings);
  if (!problem.empty()) return false;
  Vec3 bmin, bmax;
  if (!geometry.bounds(bmin, bmax)) {
    problem = "no geometry";
    return false;
  }
  problem = navBoundsProblem(bmin, bmax, settings);
  if (!problem.empty()) return false;
  // As Recast sizes its grid: whole cells, rounded.
  const int gridW = static_cast<int>((bmax.x - bmin.x) / settings.cellSize + 0.5f);
  const int gridH = static_cast<int>((bmax.z - bmin.z) / settings.cellSize + 0.5f);
  out.origin = bmin;
  out.top = bmax;
  // Rounded up so that a partly filled last tile counts: 10 m at 0.25 m cells is 40 cells, and
  // with 32-cell tiles (40 + 31) / 32 gives 2.
  out.tilesX = (gridW + settings.tileSize - 1) / settings.tileSize;
  out.tilesZ = (gridH + settings.tileSize - 1) / settings.tileSize;
  return true;
}

bool bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings, NavBakedMesh& out) {
  // Drops whatever the caller passed in. The key and the mesh tiles stay at their defaults, as
  // nothing here fills them.
  out = NavBakedMesh{};
  out.settings = settings;
  NavGrid grid;
  std::string problem;
  if (!navGridFor(geometry, settings, grid, problem)) {
    if (!geometry.empty()) Log::error("Navigation mesh not built: " + problem);
    return false;
  }
  const Vec3 bmin = grid.origin, bmax = grid.top;
  const rcConfig cfg = makeConfig(settings);
  out.origin = bmin;
  out.tilesX = grid.tilesX;
  out.tilesZ = grid.tilesZ;

  const std::vector<float>& verts = geometry.vertices();
  const std::vector<int>& tris = geometry.indices();
  const auto& kinds = geometry.kinds();
  const int nverts = static_cast<int>(verts.size() / 3);
  const size_t ntris = kinds.size();
  // The vertical part a unit normal must exceed: about 0.707 for a maxSlope of 45 degrees, so a 60
  // degree slope, with 0.5, is too steep.
  const float walkableY = std::cos(settings.maxSlope * kDeg2Rad);

  std::vector<TriangleBounds> triBounds(ntris);
  std::vector<unsigned char> triArea(ntris);
  bool anyWalkable = false;
  for (size_t t = 0; t < ntris; ++t) {
    const float* a = &verts[static_cast<size_t>(tris[t * 3]) * 3];
    const float* b = &verts[static_cast<size_t>(tris[t * 3 + 1]) * 3];
    const float* c = &verts[static_cast<size_t>(tris[t * 3 + 2]) * 3];
    triBounds[t] = {std::min({a[0], b[0], c[0]}), std::min({a[2], b[2], c[2]}), std::max({a[0], b[0], c[0]}),
                    std::max({a[2], b[2], c[2]})};
    const Vec3 n =
        cross(Vec3{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, Vec3{c[0] - a[0], c[1] - a[1], c[2] - a[2]});
    const float len = n.magnitude();
    // The length is tested before the division, so a triangle without area is never walkable.
    // Winding matters: a floor wound the other way has a negative n.y.
    const bool walkable = kinds[t] == NavGeometryKind::Walkable && len > 0 && n.y / len > walkableY;
    // Other triangles stay in the input with the null area, so they still act as obstacles.
    triArea[t] = walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
    anyWalkable = anyWalkable || walkable;
  }
  if (!anyWalkable) return false;

  rcContext ctx(false);
  std::vector<int> tileTris;
  std::vector<unsigned char> tileAreas;
  tileTris.reserve(tris.size());
  tileAreas.reserve(ntris);
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;

  for (int ty = 0; ty < out.tilesZ; ++ty) {
    for (int tx = 0; tx < out.tilesX; ++tx) {
      rcConfig tcfg = cfg;
      // The box reaches one border beyond the tile on each side. With 8 m tiles and a 1.25 m
      // border, tile 1 covers 6.75 m to 17.25 m from the origin.
      tcfg.bmin[0] = bmin.x + static_cast<float>(tx) * tileWorld - border;
      tcfg.bmin[1] = bmin.y;
      tcfg.bmin[2] = bmin.z + static_cast<float>(ty) * tileWorld - border;
      tcfg.bmax[0] = bmin.x + static_cast<float>(tx + 1) * tileWorld + border;
      tcfg.bmax[1] = bmax.y;
      tcfg.bmax[2] = bmin.z + static_cast<float>(ty + 1) * tileWorld + border;

      tileTris.clear();
      tileAreas.clear();
      for (size_t t = 0; t < ntris; ++t) {
        const TriangleBounds& b = triBounds[t];
        if (b.maxX < tcfg.bmin[0] || b.minX > tcfg.bmax[0] || b.maxZ < tcfg.bmin[2] || b.minZ > tcfg.bmax[2])
          continue;
        // Three indices and one area are added together, because Recast pairs the nth area with
        // the nth triangle.
        tileTris.insert(tileTris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
        tileAreas.push_back(triArea[t]);
      }
      if (tileTris.empty()) continue;

      std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
      if (!solid ||
          !rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch))
        return false;
      if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tileTris.data(), tileAreas.data(),
                                static_cast<int>(tileAreas.size()), *solid, tcfg.walkableClimb))
        return false;
      // This filter can make low obstacles walkable again, so it runs before the two that take
      // away ledges and spans without headroom.
      rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
      rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
      rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);

      std::unique_ptr<rcCompactHeightfield, HeightfieldDeleter> chf(rcAllocCompactHeightfield());
      if (!chf || !rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf))
        return false;
      solid.reset();
      if (!rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf)) return false;
      for (const NavDoorwayVolume& d : geometry.doorways()) {
        float poly[12];
        for (int i = 0; i < 4; ++i) {
          poly[i * 3] = d.corners[i].x;
          poly[i * 3 + 1] = d.corners[i].y;
          poly[i * 3 + 2] = d.corners[i].z;
        }
        // Recast leaves null cells alone here, so a doorway volume does not bring back surface
        // that erosion removed.
        rcMarkConvexPolyArea(&ctx, poly, 4, d.minY, d.maxY, kNavDoorwayArea, *chf);
      }

      std::unique_ptr<rcHeightfieldLayerSet, HeightfieldDeleter> lset(rcAllocHeightfieldLayerSet());
      if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset))
        return false;

      // Levels beyond the limit are left out, which keeps maxLayers within the range checkNavBaked
      // accepts.
      const int nlayers = std::min(lset->nlayers, kNavMaxLayersPerTile);
      out.maxLayers = std::max(out.maxLayers, nlayers);
      for (int i = 0; i < nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
        std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
        // The header stores sizes in single bytes. The layer is the tile without its border, so
        // the tile size has to fit in 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&navLayerCompressor(), &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &dataSize)))
          return false;
        out.layers.emplace_back(data, data + dataSize);
        // Detour allocated this buffer, so it goes back through dtFree once its bytes are copied.
        dtFree(data);
      }
    }
  }
  // Can still be false after walkable triangles were found, for example when erosion leaves no
  // surface.
  return !out.layers.empty();
}

}  // namespace nw
