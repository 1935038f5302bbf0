/*
 * Owns the Detour tile cache, mesh and query, and drives them for the rest of the navigation code.
 * load builds all three from baked data, or leaves nothing loaded. Afterwards addCarve and
 * removeCarve only queue requests and mark them pending; update then lets the cache rebuild the
 * affected mesh tiles. Rebuilt tiles pass through WalkFlags, which sets the polygon flags that the
 * four query filters select by.
 */
#include "engine/nav/nav_runtime.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/nav_baked_check.h"
#include "engine/nav/nav_rle.h"

namespace nw::detail {
namespace {
constexpr int kMaxObstacles = 512;
constexpr int kMaxUpdatePasses = 4096;
constexpr size_t kScratchBytes = 512 * 1024;

// Tile rebuilds take their scratch memory from one reused block; what does not fit is allocated and
// released at the next rebuild.
class ScratchAlloc : public dtTileCacheAlloc {
 public:
  ScratchAlloc() : block_(kScratchBytes) {}
  ~ScratchAlloc() override { releaseOverflow(); }
  void reset() override {
    top_ = 0;
    releaseOverflow();
  }
  void* alloc(const size_t size) override {
    // Rounds up to a multiple of 16 so that the next block stays aligned: 20 bytes take 32.
    const size_t aligned = (size + 15) & ~size_t{15};
    if (top_ + aligned <= block_.size()) {
      void* p = block_.data() + top_;
      top_ += aligned;
      return p;
    }
    void* p = dtAlloc(size, DT_ALLOC_TEMP);
    if (p) overflow_.push_back(p);
    return p;
  }
  // Single blocks are not given back; reset, which the tile cache calls as it starts a tile,
  // reclaims everything at once.
  void free(void*) override {}

 private:
  void releaseOverflow() {
    for (void* p : overflow_) dtFree(p);
    overflow_.clear();
  }
  std::vector<unsigned char> block_;
  size_t top_ = 0;
  std::vector<void*> overflow_;
};

class WalkFlags : public dtTileCacheMeshProcess {
 public:
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      // Plain floor becomes area 0, while other areas, such as doorways, keep their id. A doorway
      // polygon ends up with flags 1 | 2 = 3, so it still counts as walkable.
      if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
      polyFlags[i] = NavRuntime::kWalkFlag;
      if (polyAreas[i] == kNavDoorwayArea) polyFlags[i] |= NavRuntime::kDoorwayFlag;
    }
  }
};

// Detour releases tile data with dtFree once it owns it, so the bytes must come from dtAlloc and
// not from the vector. Returns null when the allocation fails.
unsigned char* copyToDetour(const std::vector<uint8_t>& bytes) {
  auto* data = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
  if (data) std::memcpy(data, bytes.data(), bytes.size());
  return data;
}
}  // namespace

// The cache keeps pointers to scratch and walkFlags, so both must outlive it; the destructor calls
// clear before the parts go away. The three raw pointers are owned here and freed only in clear.
struct NavRuntime::Parts {
  ScratchAlloc scratch;
  WalkFlags walkFlags;
  dtQueryFilter filter;
  dtQueryFilter throughDoors;
  dtQueryFilter filterNoLocked;
  dtQueryFilter throughUnlockedDoors;
  dtTileCache* cache = nullptr;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  bool pending = false;
  bool warnedFull = false;
};

// The filters are set up once and survive clear and load. Only throughDoors has raised area costs:
// 50 in closed doorways and 50 * 50 = 2500 in locked ones.
NavRuntime::NavRuntime() : parts_(std::make_unique<Parts>()) {
  parts_->filter.setIncludeFlags(kWalkFlag);
  parts_->filter.setExcludeFlags(kClosedFlag);
  parts_->throughDoors.setIncludeFlags(kWalkFlag);
  parts_->throughDoors.setExcludeFlags(0);
  parts_->throughDoors.setAreaCost(kClosedDoorwayArea, kClosedDoorwayCost);
  parts_->throughDoors.setAreaCost(kLockedDoorwayArea, kLockedDoorwayCost);
  parts_->filterNoLocked.setIncludeFlags(kWalkFlag);
  parts_->filterNoLocked.setExcludeFlags(kClosedFlag | kLockedFlag);
  parts_->throughUnlockedDoors.setIncludeFlags(kWalkFlag);
  parts_->throughUnlockedDoors.setExcludeFlags(kLockedFlag);
}

NavRuntime::~NavRuntime() { clear(); }

// Also serves half-finished loads, as Detour's free functions accept null. The query goes before
// the mesh it points into. Obstacle handles belong to the freed cache and mean nothing afterwards.
void NavRuntime::clear() {
  dtFreeNavMeshQuery(parts_->query);
  dtFreeTileCache(parts_->cache);
  dtFreeNavMesh(parts_->mesh);
  parts_->query = nullptr;
  parts_->cache = nullptr;
  parts_->mesh = nullptr;
  parts_->pending = false;
  parts_->warnedFull = false;
}

bool NavRuntime::loaded() const { return parts_->query != nullptr; }
dtNavMesh* NavRuntime::mesh() const { return parts_->mesh; }
dtNavMeshQuery* NavRuntime::query() const { return parts_->query; }
const dtQueryFilter* NavRuntime::filter() const { return &parts_->filter; }
// CutAtClosed passes closed doorways and loses only the locked ones with lockedAsWalls; any other
// rule is kept out of closed doorways either way.
const dtQueryFilter* NavRuntime::pathFilter(NavDoorRule rule, bool lockedAsWalls) const {
  if (rule == NavDoorRule::CutAtClosed)
    return lockedAsWalls ? &parts_->throughUnlockedDoors : &parts_->throughDoors;
  return lockedAsWalls ? &parts_->filterNoLocked : &parts_->filter;
}

bool NavRuntime::load(NavBakedMesh& baked) {
  clear();
  const NavMeshSettings& s = baked.settings;
  const int layersPerTile = std::max(baked.maxLayers, 1);
  // Each grid cell can hold several layers, one above another, and each layer takes a tile slot: 4
  // by 5 cells with 2 layers need 40.
  const int maxTiles = baked.tilesX * baked.tilesZ * layersPerTile;

  dtTileCacheParams tcp{};
  tcp.orig[0] = baked.origin.x;
  tcp.orig[1] = baked.origin.y;
  tcp.orig[2] = baked.origin.z;
  tcp.cs = s.cellSize;
  tcp.ch = s.cellHeight;
  tcp.width = s.tileSize;
  tcp.height = s.tileSize;
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.maxClimb;
  tcp.maxSimplificationError = 1.3f;
  tcp.maxTiles = maxTiles;
  tcp.maxObstacles = kMaxObstacles;

  dtNavMeshParams nmp{};
  std::memcpy(nmp.orig, tcp.orig, sizeof(nmp.orig));
  nmp.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
  nmp.tileHeight = nmp.tileWidth;
  const int tileBits = navTileBits(maxTiles);
  nmp.maxTiles = 1 << tileBits;
  // Tile and polygon indices share 22 bits of a 32-bit polygon reference, leaving Detour the 10
  // salt bits it requires. With 7 tile bits there is room for 128 tiles of 32768 polygons each.
  nmp.maxPolys = 1 << (22 - tileBits);

  Parts& p = *parts_;
  p.cache = dtAllocTileCache();
  p.mesh = dtAllocNavMesh();
  p.query = dtAllocNavMeshQuery();
  if (!p.cache || !p.mesh || !p.query ||
      dtStatusFailed(p.cache->init(&tcp, &p.scratch, &navLayerCompressor(), &p.walkFlags)) ||
      dtStatusFailed(p.mesh->init(&nmp))) {
    clear();
    return false;
  }
  for (const auto& layer : baked.layers) {
    unsigned char* data = copyToDetour(layer);
    if (!data || dtStatusFailed(p.cache->addTile(data, static_cast<int>(layer.size()),
                                                 DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      // The cache takes ownership only when addTile succeeds, so a refused block is still ours to
      // free; dtFree accepts null.
      dtFree(data);
      clear();
      return false;
    }
  }
  // Building from layers is the slow path. It runs when no mesh tiles are stored, and its result
  // is copied into baked so that a later load can add the tiles directly. No carve exists yet at
  // this point, so the copies show the level without obstacles.
  if (baked.meshTiles.empty()) {
    for (int ty = 0; ty < baked.tilesZ; ++ty)
      for (int tx = 0; tx < baked.tilesX; ++tx)
        if (dtStatusFailed(p.cache->buildNavMeshTilesAt(tx, ty, p.mesh))) {
          clear();
          return false;
        }
    // The const pointer is needed: dtNavMesh's public getTile is the const overload, the other one
    // is private.
    const dtNavMesh* mesh = p.mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
      const dtMeshTile* tile = mesh->getTile(i);
      if (tile && tile->header && tile->dataSize > 0)
        baked.meshTiles.emplace_back(tile->data, tile->data + tile->dataSize);
    }
  } else {
    for (const auto& bytes : baked.meshTiles) {
      unsigned char* data = copyToDetour(bytes);
      if (!data || dtStatusFailed(p.mesh->addTile(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA, 0,
                                                  nullptr))) {
        dtFree(data);
        clear();
        return false;
      }
    }
  }
  if (dtStatusFailed(p.query->init(p.mesh, kMaxQueryNodes))) {
    clear();
    return false;
  }
  return true;
}

// shape.center is passed on unchanged, as Detour too takes a cylinder by its base and a box by its
// centre. The mesh does not change until update runs, unless a full request queue forces an update
// here. Failure is logged once per load.
uint32_t NavRuntime::addCarve(const NavCarveShape& shape) {
  Parts& p = *parts_;
  if (!p.cache) return 0;
  dtObstacleRef ref = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    dtStatus st;
    if (shape.cylinder) {
      const float pos[3] = {shape.center.x, shape.center.y, shape.center.z};
      st = p.cache->addObstacle(pos, shape.radius, shape.height, &ref);
    } else {
      const float center[3] = {shape.center.x, shape.center.y, shape.center.z};
      const float half[3] = {shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z};
      st = p.cache->addBoxObstacle(center, half, shape.yaw * kDeg2Rad, &ref);
    }
    if (dtStatusSucceed(st)) {
      p.pending = true;
      return ref;
    }
    // A full request queue empties with an update; a full obstacle table does not.
    if (!dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) break;
    update();
  }
  if (!p.warnedFull) {
    p.warnedFull = true;
    Log::error("Navigation obstacle limit reached; further obstacles do not carve");
  }
  return 0;
}

void NavRuntime::removeCarve(uint32_t handle) {
  Parts& p = *parts_;
  if (!p.cache || handle == 0) return;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const dtStatus st = p.cache->removeObstacle(handle);
    if (dtStatusSucceed(st)) {
      p.pending = true;
      return;
    }
    // Only a full queue is worth a second try, after update has emptied it.
    if (!dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) return;
    update();
  }
}

bool NavRuntime::update() {
  Parts& p = *parts_;
  if (!p.cache || !p.pending) return false;
  p.pending = false;
  bool upToDate = false;
  // One call of the cache's update rebuilds at most one tile, so it is repeated until the cache
  // reports itself up to date. The pass limit keeps the loop finite.
  for (int i = 0; i < kMaxUpdatePasses && !upToDate; ++i) {
    if (dtStatusFailed(p.cache->update(0, p.mesh, &upToDate))) {
      Log::error("Navigation tile rebuild failed");
      break;
    }
  }
  return true;
}

}  // namespace nw::detail
