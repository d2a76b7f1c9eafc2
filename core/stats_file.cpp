#include "core/stats_file.h"

#include "engine/io/files.h"

namespace Gloamreel {

std::string StatsFolder() { return engine::Files::Join(engine::Files::PersistentDataPath(), "songdata"); }

std::string StatsFilePath(const std::string& songTitle) {
  return engine::Files::Join(engine::Files::Join(StatsFolder(), songTitle), "stats.dat");
}

void SaveStatsFile(const std::string& songTitle, const PlayerStat& stat) {
  // A title could hold "/" or ".." (mods name songs by folder, charts by text): keep the file
  // inside the statistics folder whatever it holds.
  const std::string path = StatsFilePath(songTitle);
  if (songTitle.empty() || !engine::Files::IsInside(StatsFolder(), engine::Files::Join(StatsFolder(), songTitle)) ||
      songTitle.find('/') != std::string::npos || songTitle == "." || songTitle == "..")
    throw std::runtime_error("Song title \"" + songTitle + "\" cannot name a statistics folder");
  engine::Files::WriteAtomic(path, EncodeStatsFile(stat));
}

PlayerStat ReadStatsFile(const std::string& path) {
  auto bytes = engine::Files::ReadAllBytes(path);
  return DecodeStatsFile(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

}  // namespace Gloamreel
