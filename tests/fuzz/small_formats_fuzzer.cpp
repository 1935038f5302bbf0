// libFuzzer entries for the small readers, one executable each (NW_FUZZ_FORMAT picks the reader):
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -DNW_FUZZ=ON && cmake --build build/fuzz -j 4 \
//     --target nw_fuzz_wav && build/fuzz/tests/fuzz/nw_fuzz_wav -max_total_time=600
// and likewise nw_fuzz_png, nw_fuzz_input_script and nw_fuzz_stand_in_json.

#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "fuzz/small_formats_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nw::Log::disableForRest();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  NW_FUZZ_FORMAT(input);
  return 0;
}
