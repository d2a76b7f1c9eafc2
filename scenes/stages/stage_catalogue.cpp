/*
 * Reads the stock song list once, keeps it in one shared State and hands it out whole or per
 * stage. All() fills that state through ParseStockSongs(), and OfStage() and error() go through
 * All(), so callers need no separate load step. A failed read leaves an empty list and an error
 * text, which stay until ResetAll() clears them.
 */
#include "scenes/stages/stage_catalogue.h"

#include <algorithm>
#include <stdexcept>


#include "core/song_catalogue.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "scenes/stages/stage_table.h"

namespace Gloamreel {
namespace {

struct State {
  bool tried = false;
  std::vector<StockSong> songs;
  std::string error;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

// Rows keep their catalogue order. One bad row throws and discards those already parsed, so a
// caller gets the complete list or none of it.
std::vector<StockSong> ParseStockSongs(const std::string& jsonText) {
  std::vector<StockSong> out;
  for (const CatalogueRow& row : ParseCatalogueRows(jsonText)) {
    const std::string named = "song \"" + row.title + "\"";
    StockSong s;
    s.title = row.title;
    s.stage = int(row.Require(row.stage, "stage"));
    s.track = int(row.Require(row.track, "track"));
    s.week = int(row.Require(row.week, "week"));
    s.bpm = row.Require(row.bpm, "bpm");
    s.seconds = row.Require(row.seconds, "seconds");
    s.player2 = row.Require(row.player2, "player2");
    s.folder = row.Require(row.folder, "folder");
    if (s.stage < 0 || s.track < 0 || s.week < 0) throw std::runtime_error(named + " has a negative index");
    // The folder becomes part of a path under songs/: a plain name only, never a way out.
    if (s.folder.empty() || s.folder == "." || s.folder == ".." || s.folder.find_first_of("/\\") != std::string::npos)
      throw std::runtime_error(named + " has no usable folder name");
    out.push_back(std::move(s));
  }
  return out;
}

const std::vector<StockSong>& StockSongs::All() {
  State& s = S();
  if (!s.tried) {
    // Set before the read, so that a failure is neither retried nor logged again on later calls.
    s.tried = true;
    const std::string path = StockCataloguePath();
    try {
      s.songs = ParseStockSongs(engine::Files::ReadAllText(path));
    } catch (const std::exception& e) {
      s.error = "The song catalogue \"" + path + "\" cannot be read: " + e.what();
      engine::Log::Error(s.error);
    }
  }
  return s.songs;
}

std::vector<StockSong> StockSongs::OfStage(int stage) {
  std::vector<StockSong> out;
  for (const StockSong& song : All())
    if (song.stage == stage) out.push_back(song);
  // Tracks 2, 0, 1 come out as 0, 1, 2; songs sharing a track number keep their catalogue order.
  std::stable_sort(out.begin(), out.end(), [](const StockSong& a, const StockSong& b) { return a.track < b.track; });
  return out;
}

const std::string& StockSongs::error() {
  // Forces the first read; without it an early caller would get an empty text even when the file
  // is bad.
  All();
  return S().error;
}

// Clears the very vector that All() returned by reference, so song references taken earlier become
// invalid. The next All() reads the file again.
void StockSongs::ResetAll() { S() = State{}; }

std::vector<std::string> StockControllerFiles() {
  std::vector<std::string> files = {"controllers/bf.json", "controllers/gf.json", "controllers/dad.json"};
  for (const StageDescription& d : StageTable()) {
    files.push_back("controllers/" + std::string(d.opponent) + ".json");
    for (const PropDescription& p : d.props) files.push_back(PropControllerFile(d, p));
  }
  return files;
}

}  // namespace Gloamreel
