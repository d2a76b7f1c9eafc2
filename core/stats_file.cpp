#include "core/stats_file.h"

#include "engine/io/atomic_file.h"
#include "engine/io/files.h"

namespace Gloamreel {

std::string StatsFolder() { return engine::Files::Join(engine::Files::PersistentDataPath(), "songdata"); }

std::string StatsFilePath(const std::string& songTitle) {
  return engine::Files::Join(engine::Files::Join(StatsFolder(), songTitle), "stats.dat");
}

void SaveStatsFile(const std::string& songTitle, const PlayerStat& stat) {
  // A title could hold "/" or ".." (mods name songs by folder, charts by text): keep the file
  // inside the statistics folder whatever it holds.
  if (songTitle.empty() || !engine::Files::IsInside(StatsFolder(), engine::Files::Join(StatsFolder(), songTitle)) ||
      songTitle.find('/') != std::string::npos || songTitle == "." || songTitle == "..")
    throw std::runtime_error("Song title \"" + songTitle + "\" cannot name a statistics folder");
  // Below the data folder no link is followed: a planted one cannot send the file elsewhere.
  const std::vector<std::uint8_t> bytes = EncodeStatsFile(stat);
  engine::AtomicFile::WriteInside(engine::Files::PersistentDataPath(), "songdata/" + songTitle + "/stats.dat",
                                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

PlayerStat ReadStatsFile(const std::string& path) {
  auto bytes = engine::Files::ReadRegularFile(path);
  return DecodeStatsFile(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

}  // namespace Gloamreel
