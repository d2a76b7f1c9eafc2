#pragma once
// Chart tools for modders, run from the gloamreel command line:
//   gloamreel chart check FILE      what the chart holds, or why it does not read (exit 1)
//   gloamreel chart resave IN OUT   reads IN and writes it back out as the game saves charts

#include <string>
#include <vector>

// `args` are the words after "chart" (a leading "chart" is also accepted).
// Returns the process exit code: 0 done, 1 the chart failed, 2 wrong usage.
int RunChartCommand(const std::vector<std::string>& args);
