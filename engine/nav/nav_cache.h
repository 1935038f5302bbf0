#pragma once
// The on-disk cache of baked meshes: one file per input key in the data directory. A file is trusted only
// when its magic, format, key, sizes and checksum all agree; anything else reads as a miss.

#include <cstdint>
#include <string>

#include "engine/nav/nav_bake.h"

namespace nw {

/// File name (no directory) of the cache entry for `key`.
std::string navCacheFileName(uint64_t key);
/// Reads the entry at `path` baked for `key` and `settings`; false on any mismatch or damage.
bool readNavCache(const std::string& path, uint64_t key, const NavMeshSettings& settings, NavBakedMesh& out);
/// Writes `baked` to `path` through a temporary file, creating the directory; false when it cannot.
bool writeNavCache(const std::string& path, const NavBakedMesh& baked);

}  // namespace nw
