#pragma once
// The title's intro text: lines separated by line feeds; each line is "top text-bottom text"
// (the piece before the first "-" on top, the piece between the first and the second "-"
// below; anything after a second "-" is not shown). A line without "-" shows its text on top
// and nothing below.
#include <string>
#include <string_view>
#include <vector>

namespace Gloamreel {

struct IntroLine {
  std::string top;
  std::string bottom;
};

namespace IntroText {

// The text split at line feeds (a trailing line feed leaves an empty last line).
std::vector<std::string> SplitLines(std::string_view text);
// One line split into its two shown pieces.
IntroLine SplitLine(std::string_view line);

}  // namespace IntroText
}  // namespace Gloamreel
