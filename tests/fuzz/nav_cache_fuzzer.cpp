// libFuzzer entry for longer runs of navigation cache payloads than the test corpus:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -DNW_FUZZ=ON && cmake --build build/fuzz -j 4 \
//     --target nw_fuzz_nav_cache && build/fuzz/tests/fuzz/nw_fuzz_nav_cache -max_total_time=600
//
// An input is a list of edits of the test level's real payload, so that every run starts from a cache the
// game wrote: 5 bytes each, a 32-bit offset (modulo the payload's size) and the byte to put there; a shorter
// tail of n bytes cuts n * 61 bytes off the end. An input starting with 'P' is a whole payload instead.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "fuzz/nav_cache_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static nw::LogCapture* quiet = new nw::LogCapture();  // every refusal is a line
  static nw::fuzz::NavCacheLevel* level = new nw::fuzz::NavCacheLevel();
  quiet->clear();
  if (size > 0 && data[0] == 'P') {
    level->run(data + 1, size - 1);
    return 0;
  }
  std::vector<uint8_t> payload = level->payload();
  if (payload.empty()) return 0;
  size_t i = 0;
  for (; i + 5 <= size; i += 5) {
    uint32_t at;
    std::memcpy(&at, data + i, 4);
    payload[at % payload.size()] = data[i + 4];
  }
  payload.resize(payload.size() - std::min(payload.size(), (size - i) * 61));
  level->run(payload.data(), payload.size());
  return 0;
}
