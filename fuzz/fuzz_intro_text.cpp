// The title's intro text (one "top-bottom" pair per line) through the line and piece
// splitting. Any text must split without a crash, and the pieces must be what the text holds:
// the lines joined by line feeds give the text back, and each line's pieces sit where the
// hyphens say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/intro_text.h"

namespace IntroText = Gloamreel::IntroText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = IntroText::SplitLines(text);
  if (lines.empty()) std::abort();  // the title always has a line to pick
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('\n') != std::string::npos) std::abort();
    joined += (i ? "\n" : "") + lines[i];
    const Gloamreel::IntroLine piece = IntroText::SplitLine(lines[i]);
    const std::size_t first = lines[i].find('-');
    if (first == std::string::npos) {
      if (piece.top != lines[i] || !piece.bottom.empty()) std::abort();
      continue;
    }
    if (piece.top != lines[i].substr(0, first)) std::abort();
    if (piece.bottom.find('-') != std::string::npos) std::abort();
    if (lines[i].compare(first + 1, piece.bottom.size(), piece.bottom) != 0) std::abort();
  }
  if (joined != text) std::abort();
  return 0;
}
