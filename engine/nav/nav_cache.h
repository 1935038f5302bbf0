#pragma once
// The on-disk cache of baked meshes: one file per input key in the data directory. A file is used only when
// its magic, format, key, sizes and checksum agree and its tiles pass checkNavBaked (a checksum can be made
// to match); anything else is refused with the reason, and the caller builds afresh.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/nav_bake.h"

namespace nw {

/// Largest cache file read, bytes.
inline constexpr uint64_t kMaxNavCacheBytes = 64ull << 20;

enum class NavCacheRead {
  /// No file there.
  Missing,
  Loaded,
  /// The file is there but cannot be used (the reason says why).
  Refused,
};

/// File name (no directory) of the cache entry for `key`.
std::string navCacheFileName(uint64_t key);
/// Reads the entry at `path` baked for `key` and `settings` on `grid` into `out`.
NavCacheRead readNavCache(const std::string& path, uint64_t key, const NavMeshSettings& settings,
                          const NavGrid& grid, NavBakedMesh& out, std::string& reason);
/// The same for the file's payload (what follows its header) once the header and checksum agree: false,
/// with `reason`, when it is not a mesh baked for `key`, `settings` and `grid`.
bool parseNavCachePayload(const uint8_t* data, size_t size, uint64_t key, const NavMeshSettings& settings,
                          const NavGrid& grid, NavBakedMesh& out, std::string& reason);
/// The payload of the file for `baked`.
std::vector<uint8_t> encodeNavCachePayload(const NavBakedMesh& baked);
/// Writes `baked` to `path` through a temporary file, creating the directory; false when it cannot.
bool writeNavCache(const std::string& path, const NavBakedMesh& baked);

}  // namespace nw
