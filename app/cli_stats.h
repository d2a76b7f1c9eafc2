#pragma once
// Statistics tool for modders and players, run from the gloamreel command line:
//   gloamreel stats show FILE   the seven counters of a "stats.dat" as one JSON object (exit 1
//                               with the reason when the file is missing or damaged)

#include <string>
#include <vector>

// `args` are the words after "stats" (a leading "stats" is also accepted).
// Returns the process exit code: 0 done, 1 the file could not be read, 2 wrong usage.
int RunStatsCommand(const std::vector<std::string>& args);
