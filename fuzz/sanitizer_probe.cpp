// Not a reader: undefined behaviour on purpose for one input ("halt"), so that ./x fuzz can
// check before every run that a sanitizer report stops the fuzzer and keeps the input, as a
// finding in a real target must.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
volatile int g_sink = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 4 && std::memcmp(data, "halt", 4) == 0) {
    volatile int big = INT_MAX;
    g_sink = big + static_cast<int>(size);  // signed overflow
  }
  return 0;
}
