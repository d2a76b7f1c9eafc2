#pragma once
// The story weeks' track lists, read from the song catalogue of the content build
// ("songs/catalogue.json" under the asset root): an array of songs, or an object whose "songs"
// member is one, each with "title", "track" and "week" (or, without "week", "stage": stock
// week i is played on stage i). The catalogue is the one list both the play scene's title
// lookup and the story weeks come from.
#include <map>
#include <string>
#include <vector>

namespace Gloamreel {

struct StoryWeeks {
  // tracks[w]: week w's titles, in track order. Always `weekCount` entries (empty for a week
  // the catalogue does not have).
  std::vector<std::vector<std::string>> tracks;
  // The opponent ("player2") of each title that names one, for the freeplay rows' icons.
  std::map<std::string, std::string> opponents;
  // Why the catalogue could not be read ("" when it was).
  std::string error;

  // Reads the catalogue at `path`. Never throws: a missing or damaged file gives empty weeks
  // and the reason in `error`; entries with a week outside 0..weekCount-1 are left out.
  static StoryWeeks Load(const std::string& path, int weekCount);
  // The same from catalogue text (throws std::runtime_error naming the problem).
  static StoryWeeks Parse(const std::string& jsonText, int weekCount);
  // The catalogue of the content build.
  static std::string DefaultPath();
};

}  // namespace Gloamreel
