#pragma once
// Where each song's statistics live ("songdata/<title>/stats.dat" under the persistent data
// folder), and writing them whole: a later play replaces the earlier figures.
#include <string>

#include "core/player_stat.h"

namespace Gloamreel {

std::string StatsFolder();
std::string StatsFilePath(const std::string& songTitle);
// Creates the song's folder as needed and replaces the file atomically. Throws on failure.
void SaveStatsFile(const std::string& songTitle, const PlayerStat& stat);
// Throws std::runtime_error (missing or unreadable) or engine::nrbf::FormatError (damaged).
PlayerStat ReadStatsFile(const std::string& path);

}  // namespace Gloamreel
