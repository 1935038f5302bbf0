#pragma once
// FNV-1a, 64 bits: the stable key of navigation inputs and the checksum of cache files.

#include <cstddef>
#include <cstdint>

namespace nw {

inline constexpr uint64_t kFnvOffset = 14695981039346656037ull;
inline constexpr uint64_t kFnvPrime = 1099511628211ull;

/// Continues the hash `h` over `size` bytes.
inline uint64_t fnv1a(const void* data, size_t size, uint64_t h = kFnvOffset) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= kFnvPrime;
  }
  return h;
}

template <typename T>
uint64_t fnv1aValue(const T& value, uint64_t h) {
  return fnv1a(&value, sizeof(T), h);
}

}  // namespace nw
