// libFuzzer entry for longer runs of the scene and template loader than the test corpus:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -DNW_FUZZ=ON && cmake --build build/fuzz -j 4 \
//     --target nw_fuzz_scene_file && build/fuzz/tests/fuzz/nw_fuzz_scene_file content/templates \
//     -max_total_time=600

#include <cstddef>
#include <cstdint>

#include "app/runner/engine_setup.h"
#include "engine/core/log.h"
#include "fuzz/scene_file_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nw::runner::startEngine();
  nw::Log::disableForRest();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::fuzz::runSceneFile(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
