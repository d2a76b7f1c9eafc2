/*
 * Cuts the intro text into lines, and one line into its top and bottom pieces.
 */
#include "core/intro_text.h"

namespace Gloamreel::IntroText {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    // The text after the last line feed is still a line, so empty input gives one empty line.
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

IntroLine SplitLine(std::string_view line) {
  IntroLine out;
  const std::size_t first = line.find('-');
  if (first == std::string_view::npos) {
    out.top = std::string(line);
    return out;
  }
  out.top = std::string(line.substr(0, first));
  const std::size_t second = line.find('-', first + 1);
  // For "a-b-c" the dashes are at 1 and 3, so one character from position 2 is taken: "b".
  out.bottom = std::string(line.substr(first + 1, second == std::string_view::npos ? line.npos : second - first - 1));
  return out;
}

}  // namespace Gloamreel::IntroText
