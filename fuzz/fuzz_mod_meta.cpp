// A mod's meta.json from outside: any text either reads as the record or fails with a
// std::runtime_error; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "core/mod.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const Gloamreel::ModData d = Gloamreel::ModData::FromJson(text);
    // What was read is what a second read of the same text gives.
    if (!(Gloamreel::ModData::FromJson(text) == d)) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
