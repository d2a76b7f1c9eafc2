#pragma once
// The stock songs as the content build lists them (songs/catalogue.json under the asset root):
// per song its title, stage and track index, story week, tempo, length, opponent and folder.
// This is the one list the stage scenes, the title catalogue and the story weeks share.
#include <string>
#include <vector>

namespace Gloamreel {

struct StockSong {
  std::string title;
  int stage = 0;
  int track = 0;
  int week = 0;
  double bpm = 0;
  double seconds = 0;
  std::string player2;  // the chart's opponent
  std::string folder;   // under songs/
};

// Parses catalogue text ({"songs": [...]}). Throws std::runtime_error naming the song and the
// key that is missing or of the wrong type.
std::vector<StockSong> ParseStockSongs(const std::string& jsonText);

class StockSongs {
 public:
  // Every song in catalogue order, read from the asset root on first use (empty, with error()
  // set and logged once, when the file is missing or unreadable).
  static const std::vector<StockSong>& All();
  // The songs of one stage, ordered by track index.
  static std::vector<StockSong> OfStage(int stage);
  static const std::string& error();
  static void ResetAll();
};

// The animator controllers the stage scenes load, relative to the asset root.
std::vector<std::string> StockControllerFiles();

}  // namespace Gloamreel
