/*
 * Turns a baked mesh into one file and back: a fixed header, then a payload of settings, origin,
 * tile counts and two lists of byte blobs. Writing encodes the payload first, because the header
 * carries its length and checksum, and then moves the finished file into place. Reading tests the
 * header before it loads the payload, and the caller's mesh is replaced only once everything has
 * passed. The payload holds no field tags, so the encoder and the parser must go through the same
 * fields in the same order.
 */
#include "engine/nav/nav_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/nav/nav_baked_check.h"
#include "engine/nav/nav_hash.h"

namespace nw {
namespace {
constexpr char kMagic[8] = {'N', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise this when the header or payload layout changes, so that readNavCache refuses files of the
// old layout instead of misreading them.
constexpr uint32_t kFormat = 2;
constexpr uint32_t kMaxEntries = 1u << 20;

// Written and read as raw memory, so the order and widths of the fields are the file layout: 40
// bytes, with reserved keeping key on an 8-byte boundary.
struct FileHeader {
  char magic[8];
  uint32_t format;
  uint32_t reserved;
  uint64_t key;
  uint64_t payloadSize;
  uint64_t payloadChecksum;
};

class Writer {
 public:
  template <typename T>
  void value(const T& v) {
    // Takes the raw bytes of v, so T must be trivially copyable and of fixed width; callers cast
    // int to int32_t first.
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void blobs(const std::vector<std::vector<uint8_t>>& list) {
    value(static_cast<uint32_t>(list.size()));
    for (const auto& b : list) {
      value(static_cast<uint32_t>(b.size()));
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
  }
  std::vector<uint8_t> bytes;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  template <typename T>
  bool value(T& v) {
    // Compares with the bytes left before moving p_, so the pointer cannot pass end_; on failure v
    // and p_ stay as they were.
    if (static_cast<size_t>(end_ - p_) < sizeof(T)) return false;
    // A blob of odd length can leave p_ unaligned, hence a copy rather than a read through a cast
    // pointer.
    std::memcpy(&v, p_, sizeof(T));
    p_ += sizeof(T);
    return true;
  }
  bool blobs(std::vector<std::vector<uint8_t>>& list) {
    uint32_t count = 0;
    // Each entry takes at least its size and one byte.
    if (!value(count) || count > kMaxEntries || count > static_cast<size_t>(end_ - p_) / 5) return false;
    // The count is bounded by the bytes left before anything is allocated: with 100 bytes left, at
    // most 20 entries are made.
    list.resize(count);
    for (auto& b : list) {
      uint32_t size = 0;
      if (!value(size) || size == 0 || static_cast<size_t>(end_ - p_) < size) return false;
      b.assign(p_, p_ + size);
      p_ += size;
    }
    return true;
  }
  bool atEnd() const { return p_ == end_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

void writeSettings(Writer& w, const NavMeshSettings& s) {
  for (float f : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight}) w.value(f);
  w.value(static_cast<int32_t>(s.tileSize));
}

bool readSettings(Reader& r, NavMeshSettings& s) {
  int32_t tile = 0;
  bool ok = r.value(s.agentRadius) && r.value(s.agentHeight) && r.value(s.maxClimb) && r.value(s.maxSlope) &&
            r.value(s.cellSize) && r.value(s.cellHeight) && r.value(tile);
  s.tileSize = tile;
  return ok;
}
}  // namespace

std::string navCacheFileName(uint64_t key) {
  char name[40];
  // The key is padded to 16 hex digits, so names have one length: key 255 gives
  // navmesh-00000000000000ff.bin.
  std::snprintf(name, sizeof(name), "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return name;
}

NavCacheRead readNavCache(const std::string& path, uint64_t key, const NavMeshSettings& settings,
                          const NavGrid& grid, NavBakedMesh& out, std::string& reason) {
  std::error_code ec;
  // A failed lookup also counts as Missing, and reason is left untouched.
  if (!std::filesystem::exists(path, ec)) return NavCacheRead::Missing;
  const auto fileSize = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  FileHeader header{};
  if (ec || !in) {
    reason = "cannot be read";
  } else if (fileSize > kMaxNavCacheBytes) {
    reason = "is larger than a cache entry can be";
  } else if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)) ||
             std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0) {
    reason = "is not a navigation cache";
  } else if (header.format != kFormat) {
    reason = "is of another format";
  } else if (header.key != key) {
    reason = "holds another level's mesh";
  } else if (fileSize != sizeof(header) + header.payloadSize) {
    reason = "is not as long as its header says";
  } else {
    // The length test above ties payloadSize to the real file length, so this allocation stays
    // below kMaxNavCacheBytes whatever the header claims.
    std::vector<uint8_t> payload(static_cast<size_t>(header.payloadSize));
    if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size())))
      reason = "cannot be read";
    else if (fnv1a(payload.data(), payload.size()) != header.payloadChecksum)
      reason = "fails its checksum";
    else if (parseNavCachePayload(payload.data(), payload.size(), key, settings, grid, out, reason))
      return NavCacheRead::Loaded;
  }
  return NavCacheRead::Refused;
}

bool parseNavCachePayload(const uint8_t* data, size_t size, uint64_t key, const NavMeshSettings& settings,
                          const NavGrid& grid, NavBakedMesh& out, std::string& reason) {
  NavBakedMesh baked;
  // The payload does not hold the key; readNavCache compares the header's key before it calls
  // this.
  baked.key = key;
  Reader r(data, size);
  int32_t tilesX = 0, tilesZ = 0, maxLayers = 0;
  if (!readSettings(r, baked.settings) || !r.value(baked.origin.x) || !r.value(baked.origin.y) ||
      !r.value(baked.origin.z) || !r.value(tilesX) || !r.value(tilesZ) || !r.value(maxLayers) ||
      !r.blobs(baked.layers) || !r.blobs(baked.meshTiles) || !r.atEnd()) {
    reason = "is cut short or has bytes to spare";
    return false;
  }
  if (!(baked.settings == settings)) {
    reason = "was built with other settings";
    return false;
  }
  baked.tilesX = tilesX;
  baked.tilesZ = tilesZ;
  baked.maxLayers = maxLayers;
  // An empty text means the mesh passed, so reason is also cleared on success.
  reason = checkNavBaked(baked, grid);
  if (!reason.empty()) return false;
  out = std::move(baked);
  return true;
}

std::vector<uint8_t> encodeNavCachePayload(const NavBakedMesh& baked) {
  Writer w;
  writeSettings(w, baked.settings);
  w.value(baked.origin.x);
  w.value(baked.origin.y);
  w.value(baked.origin.z);
  w.value(static_cast<int32_t>(baked.tilesX));
  w.value(static_cast<int32_t>(baked.tilesZ));
  w.value(static_cast<int32_t>(baked.maxLayers));
  w.blobs(baked.layers);
  w.blobs(baked.meshTiles);
  return std::move(w.bytes);
}

bool writeNavCache(const std::string& path, const NavBakedMesh& baked) {
  const std::vector<uint8_t> payload = encodeNavCachePayload(baked);
  FileHeader header{};
  std::memcpy(header.magic, kMagic, sizeof(kMagic));
  header.format = kFormat;
  header.key = baked.key;
  header.payloadSize = payload.size();
  header.payloadChecksum = fnv1a(payload.data(), payload.size());

  std::error_code ec;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".tmp";
  {
    // Written beside the target and renamed at the end, so a failed write leaves an earlier cache
    // file as it was.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(&header), sizeof(header));
    f.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    // Buffered bytes may fail to reach the file only now, so the stream is tested after the flush.
    f.flush();
    if (!f) {
      f.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // The block above has closed the stream by now; an open file cannot be renamed on every
  // platform. An existing target is replaced.
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace nw
