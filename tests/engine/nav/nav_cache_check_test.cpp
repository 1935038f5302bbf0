/*
 * Damages baked navigation caches and checks that loading refuses them with a reason, or copes,
 * instead of handing broken tiles to Detour. One test breaks them in one way at a time through the
 * byte offsets below, one runs 1500 seeded mutants, and the last plants a damaged entry on disk
 * and builds the NavMesh over it. The offset helpers build on one another: an array's start is
 * computed from the counts in the tile's own header, so work it out before changing a count it
 * depends on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/log.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_hash.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_rle.h"
#include "fuzz/nav_cache_fuzz.h"

namespace nw {
namespace {
namespace fs = std::filesystem;
using fuzz::NavCacheOutcome;

// Field offsets in the tiles as they are laid out on disk (32-bit words of the headers, arrays behind).
constexpr size_t kPolyCount = 24, kVertCount = 28, kMaxLinkCount = 32, kDetailMeshCount = 36,
                 kDetailVertCount = 40, kDetailTriCount = 44, kBvNodeCount = 48, kOffMeshBase = 56;
constexpr size_t kMeshHeaderBytes = 100, kLayerHeaderBytes = 56;
constexpr size_t kPolyBytes = 32, kLinkBytes = 12, kDetailMeshBytes = 12, kBvNodeBytes = 16;

// Copies the bytes instead of casting the pointer, since a byte buffer promises no alignment for
// an int32_t. The caller must keep at + 4 within the buffer.
int32_t get32(const std::vector<uint8_t>& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void set32(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void set16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// Arrays follow the header in a fixed order: vertices (three floats, 12 bytes each), polygons,
// links, detail meshes, detail vertices, detail triangles, tree nodes. With 10 vertices the
// polygons begin at 100 + 120 = 220.
size_t polysAt(const std::vector<uint8_t>& t) { return kMeshHeaderBytes + 12 * size_t(get32(t, kVertCount)); }
size_t detailMeshesAt(const std::vector<uint8_t>& t) {
  // Links take up room for the maximum count in the header, not for the number in use.
  return polysAt(t) + kPolyBytes * size_t(get32(t, kPolyCount)) +
         kLinkBytes * size_t(get32(t, kMaxLinkCount));
}
size_t detailTrisAt(const std::vector<uint8_t>& t) {
  return detailMeshesAt(t) + kDetailMeshBytes * size_t(get32(t, kDetailMeshCount)) +
         12 * size_t(get32(t, kDetailVertCount));
}
size_t bvNodesAt(const std::vector<uint8_t>& t) {
  return detailTrisAt(t) + 4 * size_t(get32(t, kDetailTriCount));
}

// A tree node of index `i` added behind the tile's tree (the last array of a tile without off-mesh links).
void addTreeNode(std::vector<uint8_t>& t, int32_t i) {
  // The node's last word, at byte 12, is its index: zero or more names a polygon, while a negative
  // value tells how far to skip when the node's box is missed. The bounds before it stay zero.
  const size_t end = bvNodesAt(t) + kBvNodeBytes * size_t(get32(t, kBvNodeCount));
  std::vector<uint8_t> node(kBvNodeBytes, 0);
  std::memcpy(node.data() + 12, &i, 4);
  t.insert(t.begin() + static_cast<long>(end), node.begin(), node.end());
  set32(t, kBvNodeCount, get32(t, kBvNodeCount) + 1);
}

// A layer's cells decoded, changed and encoded again.
void editCells(std::vector<uint8_t>& layer, const std::function<void(std::vector<uint8_t>& cells)>& edit) {
  // Three planes of 48 x 48 bytes, 6912 in all; the third one, from 2 * 48 * 48 = 4608, holds each
  // cell's links to its neighbours.
  std::vector<uint8_t> cells(3 * 48 * 48);
  size_t n = 0;
  // A failed ASSERT leaves only this helper; the caller goes on with the layer unedited.
  ASSERT_TRUE(rleDecode(layer.data() + kLayerHeaderBytes, layer.size() - kLayerHeaderBytes, cells.data(),
                        cells.size(), n));
  ASSERT_EQ(n, cells.size());
  edit(cells);
  std::vector<uint8_t> packed(rleMaxEncodedSize(cells.size()));
  packed.resize(rleEncode(cells.data(), cells.size(), packed.data(), packed.size()));
  layer.resize(kLayerHeaderBytes);
  layer.insert(layer.end(), packed.begin(), packed.end());
}

class NavCacheCheckTest : public ::testing::Test {
 protected:
  // One level is set up for the whole suite and shared by its tests, so damage has to go into a
  // copy of baked().
  static void SetUpTestSuite() { level_ = new fuzz::NavCacheLevel(); }
  static void TearDownTestSuite() {
    delete level_;
    level_ = nullptr;
  }
  static fuzz::NavCacheLevel& level() { return *level_; }
  static NavCacheOutcome run(const NavBakedMesh& baked, std::string* reason = nullptr) {
    const std::vector<uint8_t> payload = encodeNavCachePayload(baked);
    return level().run(payload.data(), payload.size(), reason);
  }
  static fuzz::NavCacheLevel* level_;
};
fuzz::NavCacheLevel* NavCacheCheckTest::level_ = nullptr;

TEST_F(NavCacheCheckTest, EachKindOfDamageThatOnceCrashedDetourIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    std::function<void(NavBakedMesh&)> damage;
    const char* reason;
  };
  // The explicit reference return matters: with a deduced type the lambda would return a copy and
  // the damage would be lost.
  const auto tile = [](NavBakedMesh& m) -> std::vector<uint8_t>& { return m.meshTiles.front(); };
  const auto layer = [](NavBakedMesh& m) -> std::vector<uint8_t>& { return m.layers.front(); };
  // In a polygon the vertex indices begin at byte 4 and the neighbours at byte 16. A neighbour
  // with the top bit set is a portal to a side of the tile: 0x8003 names side 3, while 0x7ff0 has
  // the bit clear and is taken as a polygon.
  const Case cases[] = {
      {"no links to rebuild into", [&](NavBakedMesh& m) { set32(tile(m), kMaxLinkCount, 0); },
       "too few vertices or links"},
      {"more polygons than the tile holds",
       [&](NavBakedMesh& m) {
         // The three counts rise together so that they still agree with each other, which leaves
         // the size as the thing that does not fit.
         set32(tile(m), kPolyCount, get32(tile(m), kPolyCount) + 1);
         set32(tile(m), kOffMeshBase, get32(tile(m), kOffMeshBase) + 1);
         set32(tile(m), kDetailMeshCount, get32(tile(m), kDetailMeshCount) + 1);
       },
       "size is not what its header says"},
      {"a negative vertex count", [&](NavBakedMesh& m) { set32(tile(m), kVertCount, -1); },
       "count is out of range"},
      {"a vertex index past the vertices",
       [&](NavBakedMesh& m) { set16(tile(m), polysAt(tile(m)) + 4, 0xfff0); },
       "vertex index is out of range"},
      {"a neighbour past the polygons",
       [&](NavBakedMesh& m) { set16(tile(m), polysAt(tile(m)) + 16, 0x7ff0); }, "neighbour is out of range"},
      {"a portal to an odd side", [&](NavBakedMesh& m) { set16(tile(m), polysAt(tile(m)) + 16, 0x8003); },
       "neighbour is out of range"},
      {"a detail mesh past the detail vertices",
       [&](NavBakedMesh& m) { set32(tile(m), detailMeshesAt(tile(m)), 0x7fffff00); },
       "reaches past the detail"},
      {"a polygon without detail triangles",
       [&](NavBakedMesh& m) { tile(m)[detailMeshesAt(tile(m)) + 9] = 0; }, "has no triangles"},
      {"a detail triangle with a corner twice",
       [&](NavBakedMesh& m) {
         // A detail mesh record keeps its first triangle at byte 4 and its triangle count at byte
         // 9; a triangle is four bytes, three corners and the edge flags.
         uint32_t first;
         std::memcpy(&first, tile(m).data() + detailMeshesAt(tile(m)) + 4, 4);
         uint8_t* tri = tile(m).data() + detailTrisAt(tile(m)) + 4 * size_t{first};
         tri[1] = tri[0];
       },
       "a corner twice"},
      {"a polygon without a boundary edge",
       [&](NavBakedMesh& m) {
         uint32_t first;
         std::memcpy(&first, tile(m).data() + detailMeshesAt(tile(m)) + 4, 4);
         const uint8_t count = tile(m)[detailMeshesAt(tile(m)) + 9];
         // Byte 3 of a triangle flags which of its edges lie on the polygon's boundary. Clearing
         // it in each of the polygon's triangles leaves no such edge.
         for (size_t t = 0; t < count; ++t) tile(m)[detailTrisAt(tile(m)) + 4 * (first + t) + 3] = 0;
       },
       "no boundary edge"},
      {"a tree escape past the tree", [&](NavBakedMesh& m) { addTreeNode(tile(m), -100000); },
       "tree points outside"},
      {"a tree leaf past the polygons", [&](NavBakedMesh& m) { addTreeNode(tile(m), 5000); },
       "tree points outside"},
      {"a tile built for another agent",
       [&](NavBakedMesh& m) {
         const float r = 9.0f;
         std::memcpy(tile(m).data() + 64, &r, 4);  // walkableRadius
       },
       "another agent"},
      {"a tile outside the grid", [&](NavBakedMesh& m) { set32(tile(m), 8, 4000); }, "outside the grid"},
      {"a layer of width 0", [&](NavBakedMesh& m) { layer(m)[48] = 0; }, "not the tile size"},
      {"a layer's used region past its edge", [&](NavBakedMesh& m) { layer(m)[51] = 200; }, "used region"},
      {"a layer cut short", [&](NavBakedMesh& m) { layer(m).resize(layer(m).size() - 3); },
       "decode to a whole layer"},
      {"a cell linking past the layer's edge",
       [&](NavBakedMesh& m) { editCells(layer(m), [](std::vector<uint8_t>& c) { c[2 * 48 * 48] |= 1; }); },
       "links outside the layer"},
      {"two layers in one place", [&](NavBakedMesh& m) { m.layers[1] = m.layers[0]; }, "share a place"},
      {"a grid of another size", [&](NavBakedMesh& m) { m.tilesX += 1; }, "tile grid"},
      {"layers beyond count", [&](NavBakedMesh& m) { m.maxLayers = 1 << 20; }, "layer count"},
      {"another origin", [&](NavBakedMesh& m) { m.origin.y += 0.5f; }, "origin"},
  };
  LogCapture quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavBakedMesh m = level().baked();
    ASSERT_FALSE(m.meshTiles.empty());
    c.damage(m);
    std::string reason;
    EXPECT_EQ(run(m, &reason), NavCacheOutcome::Refused);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

TEST_F(NavCacheCheckTest, AFixedCorpusOfMutatedCachesNeitherCrashesNorHangs) {
  ASSERT_FALSE(level().payload().empty());
  LogCapture quiet;
  ASSERT_EQ(level().run(level().payload().data(), level().payload().size()), NavCacheOutcome::Loaded)
      << "the real cache loads";
  // The fixed seed makes a run repeatable, so a mutant that fails can be met again.
  std::mt19937 rng(20261223);
  int outcomes[3] = {0, 0, 0};
  constexpr int kMutants = 1500;
  for (int i = 0; i < kMutants; ++i) {
    const std::vector<uint8_t> payload = fuzz::mutateNavCache(level().baked(), rng);
    // The outcome's value is the index: 0 refused, 1 rebuilt, 2 loaded, as the properties below
    // name them.
    ++outcomes[static_cast<int>(level().run(payload.data(), payload.size()))];
  }
  RecordProperty("refused", outcomes[0]);
  RecordProperty("rebuilt", outcomes[1]);
  RecordProperty("loaded", outcomes[2]);
  EXPECT_GT(outcomes[0], kMutants / 4) << "most damage is seen";
  EXPECT_GT(outcomes[2], 0) << "some mutants (a vertex nudged, a flag flipped) still load and are walked";
}

// Through the service, as a start of the game meets it.
TEST(NavCacheFileTest, ADamagedEntryWithAMatchingChecksumCostsOneLineAndIsReplaced) {
  // The process id keeps test runs side by side from sharing a folder.
  const fs::path dir = fs::temp_directory_path() / ("nw_nav_cache_file_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  World::reset();
  NavMesh& mesh = NavMesh::get();
  mesh.setCacheDirectory(dir.string());
  const NavGeometry geometry = test::navTestLevelGeometry();
  const NavMeshSettings settings;
  // The first build finds an empty cache, bakes the mesh and writes the entry that is damaged
  // below.
  ASSERT_TRUE(mesh.build(geometry, settings));
  const fs::path entry = dir / navCacheFileName(geometry.hash(settings));

  std::vector<uint8_t> file;
  {
    std::ifstream in(entry, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(file.size(), fuzz::kNavCacheHeaderBytes);
  // Zero links in the first mesh tile, the checksum made to match.
  std::vector<uint8_t> payload(file.begin() + fuzz::kNavCacheHeaderBytes, file.end());
  NavBakedMesh baked;
  std::string reason;
  NavGrid grid;
  ASSERT_TRUE(navGridFor(geometry, settings, grid, reason));
  ASSERT_TRUE(parseNavCachePayload(payload.data(), payload.size(), geometry.hash(settings), settings, grid,
                                   baked, reason));
  set32(baked.meshTiles.front(), kMaxLinkCount, 0);
  payload = encodeNavCachePayload(baked);
  const uint64_t checksum = fnv1a(payload.data(), payload.size());
  // The file header keeps the payload's checksum at byte 32. With it matching, the damage gets
  // past the checksum and must be caught by the look at the tile itself.
  std::memcpy(file.data() + 32, &checksum, 8);
  // Relies on the payload keeping its old length, as overwriting one word in place does; a longer
  // one would run past the end of the file buffer.
  std::copy(payload.begin(), payload.end(), file.begin() + fuzz::kNavCacheHeaderBytes);
  {
    // The block closes the stream, so the bytes are written out before the mesh is built again.
    std::ofstream out(entry, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }

  LogCapture log;
  mesh.clear();
  ASSERT_TRUE(mesh.build(geometry, settings));
  EXPECT_EQ(mesh.lastBuildSource(), NavBuildSource::Built);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.contains("Navigation cache " + entry.string() +
                           " mesh tile 0: it has too few vertices or links; building it again"))
      << log.lines.front().text;
  NavPath path;
  EXPECT_EQ(mesh.findPath({2, 0, 1}, {16, 0, 4}, path), NavPathStatus::Complete);

  // The entry was written afresh: the next start loads it without a word.
  log.clear();
  mesh.clear();
  ASSERT_TRUE(mesh.build(geometry, settings));
  EXPECT_EQ(mesh.lastBuildSource(), NavBuildSource::Cache);
  EXPECT_TRUE(log.lines.empty());

  // The world and the NavMesh are shared by the whole process, so the cache directory is changed
  // before its folder goes.
  World::reset();
  mesh.setCacheDirectory("");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace nw
