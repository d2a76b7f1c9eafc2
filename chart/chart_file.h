#pragma once
// Whole-file reads and replace-in-one-step writes for chart files.

#include <string>
#include <string_view>

namespace Gloamreel::Json {

// The whole file as bytes. Throws std::filesystem::filesystem_error with the system's reason.
std::string ReadChartFile(const std::string& path);

// Creates or replaces `path` with `text`. The text goes to a temporary file next to it that is
// renamed over the old one, so an interrupted save never leaves half a chart behind.
// Throws std::filesystem::filesystem_error.
void WriteChartFile(const std::string& path, std::string_view text);

}  // namespace Gloamreel::Json
