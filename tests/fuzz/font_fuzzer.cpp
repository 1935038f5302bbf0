// libFuzzer entry for the font reader:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -DNW_FUZZ=ON && cmake --build build/fuzz -j 4 \
//     --target nw_fuzz_font && build/fuzz/tests/fuzz/nw_fuzz_font -max_total_time=600
// An input starting with 0 is a whole font; any other is a list of edits of the game's font (thinned to the
// glyphs of a sample line), 16 bytes each, which keeps the fuzzer inside the tables of a real font.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/ui/font_metrics.h"
#include "fuzz/font_fuzz.h"
#include "fuzz/mutator.h"

namespace {

nw::fuzz::FontMutator* gameFont = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nw::Log::disableForRest();
  gameFont = new nw::fuzz::FontMutator(nw::fuzz::fileBytes(nw::FontMetrics::kStandardFontPath), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 0) {
    nw::fuzz::runFont({reinterpret_cast<const char*>(data) + 1, size - 1});
    return 0;
  }
  std::string font = gameFont->font();
  for (size_t at = 0; at + 16 <= size && at < 16 * 16; at += 16) {
    uint32_t v[4];
    std::memcpy(v, data + at, sizeof v);
    gameFont->edit(font, v[0], v[1], v[2], v[3]);
  }
  nw::fuzz::runFont(font);
  return 0;
}
