#pragma once
// Navigation caches under attack: the test level, baked once into a real cache file, and what the game does
// with a cache payload whose checksum matches. A payload the cache check refuses costs the game one line and
// a fresh build (tested apart); one it lets through is loaded, walked, carved and flagged as in a level.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_scene_inputs.h"
#include "engine/scene/world.h"
#include "tests/engine/nav/nav_test_level.h"

namespace nw::fuzz {

/// Bytes of a cache file before its payload.
inline constexpr size_t kNavCacheHeaderBytes = 40;

enum class NavCacheOutcome {
  /// The cache check refused it.
  Refused,
  /// Let through, but the mesh would not take its tiles (the game builds afresh).
  Rebuilt,
  /// Loaded from the cache and walked.
  Loaded,
};

/// The test level as a woken scene, its mesh baked into a real cache entry in a directory of its own.
class NavCacheLevel {
 public:
  NavCacheLevel()
      : dir_(std::filesystem::temp_directory_path() / ("nw_nav_fuzz_" + std::to_string(::getpid()))) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    World::reset();
    World& world = World::get();
    world.beginScene("NavCacheFuzz");
    NavMesh::get().setCacheDirectory(dir_.string());
    door_ = test::makeNavTestLevel(world);
    SceneObject* pillar = world.createObject("Pillar");
    pillar->transform().setPosition({14, 1, 4});
    obstacle_ = pillar->addComponent<NavObstacle>();
    obstacle_->shape = NavObstacleShape::Cylinder;
    obstacle_->setEnabled(false);
    SceneObject* walker = world.createObject("Walker");
    walker->transform().setPosition({2, 0, 1});
    agent_ = walker->addComponent<NavAgent>();
    world.wakeActiveScene();
    NavMesh::get().hasMesh();
    // The scene's own inputs, as the game gathers them.
    const NavSceneInputs inputs = gatherNavSceneInputs(world.allRoots());
    settings_ = inputs.settings;
    key_ = inputs.geometry.hash(settings_);
    std::string problem;
    navGridFor(inputs.geometry, settings_, grid_, problem);
    path_ = (dir_ / navCacheFileName(key_)).string();
    std::ifstream in(path_, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() > kNavCacheHeaderBytes) payload_.assign(file.begin() + kNavCacheHeaderBytes, file.end());
    std::string reason;
    parseNavCachePayload(payload_.data(), payload_.size(), key_, settings_, grid_, baked_, reason);
  }
  ~NavCacheLevel() {
    World::reset();
    NavMesh::get().setCacheDirectory("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  NavCacheLevel(const NavCacheLevel&) = delete;
  NavCacheLevel& operator=(const NavCacheLevel&) = delete;

  /// The payload of the level's real cache file (empty if the level could not be baked).
  const std::vector<uint8_t>& payload() const { return payload_; }
  /// That payload as read back.
  const NavBakedMesh& baked() const { return baked_; }
  uint64_t key() const { return key_; }
  const NavMeshSettings& settings() const { return settings_; }
  const NavGrid& grid() const { return grid_; }

  /// The payload as the game meets it in the level's cache entry with a matching checksum. `reason` gets the
  /// cache check's words for a refused one.
  NavCacheOutcome run(const uint8_t* data, size_t size, std::string* reason = nullptr) {
    NavBakedMesh baked;
    std::string why;
    if (!parseNavCachePayload(data, size, key_, settings_, grid_, baked, why)) {
      if (reason) *reason = why;
      return NavCacheOutcome::Refused;
    }
    writeNavCache(path_, baked);
    NavMesh& mesh = NavMesh::get();
    mesh.clear();
    mesh.markSurfacesChanged();
    if (!mesh.hasMesh() || mesh.lastBuildSource() != NavBuildSource::Cache) return NavCacheOutcome::Rebuilt;
    walk();
    return NavCacheOutcome::Loaded;
  }

 private:
  // Paths by both rules between points all over the level, samples, a door shut and opened, a carve made
  // and lifted, and a walker's steps.
  void walk() {
    NavMesh& mesh = NavMesh::get();
    const Vec3 points[] = {{2, 0, 1}, {6, 0, 1}, {7, 0, 4}, {9, 0, 4}, {16, 0, 4}, {14, 0, 7}, {-3, 0, 20}};
    NavPath path;
    for (int pass = 0; pass < 2; ++pass) {
      door_->setOpen(pass == 1);
      for (const Vec3& a : points)
        for (const Vec3& b : points) {
          mesh.findPath(a, b, path, NavDoorRule::StopAtClosed);
          NavDoorway* cut = nullptr;
          mesh.findPath(a, b, path, NavDoorRule::CutAtClosed, &cut);
        }
      for (const Vec3& p : points) mesh.samplePosition(p, 1.5f);
      obstacle_->setEnabled(pass == 0);
      mesh.applyObstacleChanges();
      agent_->setDestination(points[4]);
      for (int i = 0; i < 3; ++i) World::get().frame(1.0f / 60.0f);
    }
    obstacle_->setEnabled(false);
    mesh.applyObstacleChanges();
  }

  std::filesystem::path dir_;
  NavDoorway* door_ = nullptr;
  NavObstacle* obstacle_ = nullptr;
  NavAgent* agent_ = nullptr;
  NavMeshSettings settings_;
  uint64_t key_ = 0;
  NavGrid grid_;
  std::string path_;
  std::vector<uint8_t> payload_;
  NavBakedMesh baked_;
};

/// A mutant of `baked`'s cache payload: one to three edits aimed at the tiles (a byte, a 16- or 32-bit
/// field set to a value at an edge, a tile cut short, lengthened, dropped, doubled or swapped, the grid
/// nudged), or a byte of the encoded payload itself.
inline std::vector<uint8_t> mutateNavCache(const NavBakedMesh& original, std::mt19937& rng) {
  NavBakedMesh m = original;
  const auto pick = [&](size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; };
  const auto anyBlob = [&]() -> std::vector<uint8_t>& {
    auto& list = (rng() % 2 && !m.meshTiles.empty()) ? m.meshTiles : m.layers;
    return list[pick(list.size())];
  };
  const int32_t edges32[] = {0, 1, -1, 2, 3, 6, 7, 255, 256, 65535, 65536, 0x7fffffff, INT32_MIN, -2};
  const uint16_t edges16[] = {0, 1, 2, 5, 6, 7, 0xff, 0x100, 0x7fff, 0x8000, 0x8001, 0x8004, 0x800f, 0xffff};
  const int steps = 1 + static_cast<int>(rng() % 3);
  bool raw = false;
  for (int s = 0; s < steps; ++s) {
    if (m.layers.empty()) break;
    switch (rng() % 9) {
      case 0: {
        auto& b = anyBlob();
        b[pick(b.size())] = static_cast<uint8_t>(rng());
        break;
      }
      case 1: {  // a header field (the first 100 bytes hold every count and bound)
        auto& b = anyBlob();
        if (b.size() < 4) break;
        const size_t at = pick(std::min<size_t>(b.size(), 100) / 4) * 4;
        int32_t v;
        std::memcpy(&v, b.data() + at, 4);
        const auto u = static_cast<uint32_t>(v);
        const int32_t choices[] = {edges32[pick(std::size(edges32))], static_cast<int32_t>(u + 1),
                                   static_cast<int32_t>(u - 1), static_cast<int32_t>(u * 2), v / 2};
        v = choices[pick(std::size(choices))];
        std::memcpy(b.data() + at, &v, 4);
        break;
      }
      case 2: {  // an index anywhere (vertex, neighbour, detail, tree)
        auto& b = anyBlob();
        if (b.size() < 2) break;
        const size_t at = pick(b.size() / 2) * 2;
        uint16_t v;
        std::memcpy(&v, b.data() + at, 2);
        const uint16_t choices[] = {edges16[pick(std::size(edges16))], static_cast<uint16_t>(v + 1),
                                    static_cast<uint16_t>(v - 1)};
        v = choices[pick(std::size(choices))];
        std::memcpy(b.data() + at, &v, 2);
        break;
      }
      case 3: {
        auto& b = anyBlob();
        const size_t keep =
            rng() % 2 ? b.size() / 2 : b.size() - std::min<size_t>(b.size() - 1, 1 + rng() % 16);
        b.resize(std::max<size_t>(keep, 1));
        break;
      }
      case 4: {
        auto& b = anyBlob();
        b.resize(b.size() + 1 + rng() % 16, static_cast<uint8_t>(rng()));
        break;
      }
      case 5: {
        auto& list = rng() % 2 ? m.meshTiles : m.layers;
        if (list.empty()) break;
        const size_t i = pick(list.size()), j = pick(list.size());
        switch (rng() % 3) {
          case 0:
            list.erase(list.begin() + static_cast<long>(i));
            break;
          case 1:
            list.push_back(list[i]);
            break;
          default:
            std::swap(list[i], list[j]);
        }
        break;
      }
      case 6: {
        int* fields[] = {&m.tilesX, &m.tilesZ, &m.maxLayers};
        int& f = *fields[pick(3)];
        const auto u = static_cast<uint32_t>(f);
        const int choices[] = {0,         -1,       static_cast<int>(u + 1), static_cast<int>(u - 1), 1 << 16,
                               INT32_MAX, INT32_MIN};
        f = choices[pick(std::size(choices))];
        break;
      }
      case 7:
        (rng() % 2 ? m.origin.x : m.origin.y) += rng() % 2 ? 0.5f : -1000.0f;
        break;
      default:
        raw = true;
    }
  }
  std::vector<uint8_t> payload = encodeNavCachePayload(m);
  if (raw && !payload.empty()) payload[pick(payload.size())] = static_cast<uint8_t>(rng());
  return payload;
}

}  // namespace nw::fuzz
