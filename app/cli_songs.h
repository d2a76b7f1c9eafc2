#pragma once
// The song catalogue on the command line:
//   gloamreel songs    one JSON object per stock song, one per line, in catalogue order:
//                      {"title":…,"stage":…,"track":…,"week":…,"bpm":…,"seconds":…}
// Exit 0 when listed, 1 when the content build's catalogue is missing or unreadable, 2 on
// wrong usage.
#include <string>
#include <vector>

// `args` are the words after "songs".
int RunSongsCommand(const std::vector<std::string>& args);
