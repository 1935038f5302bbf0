// libFuzzer entry for longer runs of the sheet service's answers than the test corpus:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -DNW_FUZZ=ON && cmake --build build/fuzz -j 4 \
//     --target nw_fuzz_sheet_answer && build/fuzz/tests/fuzz/nw_fuzz_sheet_answer -max_total_time=600

#include <cstddef>
#include <cstdint>

#include "fuzz/sheet_answer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::game::fuzz::runSheetAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
