// A mod week's weekData.txt from outside: the lines it reads hold every character of the text
// but the line breaks, in order, and no line break; an empty text is refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/mod.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  try {
    lines = Gloamreel::WeekStuff::ReadLines(text);
  } catch (const std::runtime_error&) {
    if (!text.empty()) std::abort();  // only an empty file is refused
    return 0;
  }
  if (lines.empty()) std::abort();
  std::string kept;
  for (const std::string& l : lines) {
    if (l.find_first_of("\r\n") != std::string::npos) std::abort();
    kept += l;
  }
  std::string expected;
  for (char c : text)
    if (c != '\r' && c != '\n') expected += c;
  if (kept != expected) std::abort();
  return 0;
}
