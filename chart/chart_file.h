#pragma once
// Whole-file reads and replace-in-one-step writes for chart files.

#include <string>
#include <string_view>

namespace Gloamreel::Json {

// The whole file as bytes. Throws std::filesystem::filesystem_error with the system's reason.
std::string ReadChartFile(const std::string& path);

// Creates or replaces `path` with `text`. The text goes to a temporary file next to it,
// created exclusively under an unpredictable name (never through a link), flushed to disk and
// renamed over the old file, and then the folder is flushed: an interrupted save never leaves
// half a chart behind, and a link planted at either name cannot send the text elsewhere.
// Temporaries left by interrupted saves of the same file are removed once their process is
// gone or they are more than an hour old. The chart library keeps this copy of the game's
// writer to stay independent of the engine. Throws std::filesystem::filesystem_error.
void WriteChartFile(const std::string& path, std::string_view text);

}  // namespace Gloamreel::Json
