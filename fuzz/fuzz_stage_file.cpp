// A stage file (stage.json) from outside: it reads as a stage or fails with a
// std::runtime_error; a stage that reads is written as the stage editor writes it and reads
// back the same (absent objects come back as an empty list, an absent image name as "").
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "core/level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Gloamreel::Level level;
  std::vector<std::string> skipped;
  try {
    level = Gloamreel::Level::FromJson(text, &skipped);
  } catch (const std::runtime_error&) {
    return 0;
  }
  // Written as the editor writes them: absent objects as an empty list, an absent image name
  // as "".
  if (!level.levelObjects) level.levelObjects.emplace();
  for (auto& o : *level.levelObjects)
    if (!o.imageName) o.imageName = "";
  const std::string written = level.ToJson();  // everything read is finite: it can be written
  Gloamreel::Level back;
  try {
    back = Gloamreel::Level::FromJson(written);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "a written stage does not read: %s\n", e.what());
    std::abort();
  }
  if (!(back == level)) {
    std::fprintf(stderr, "a written stage reads back differently\n");
    std::abort();
  }
  return 0;
}
