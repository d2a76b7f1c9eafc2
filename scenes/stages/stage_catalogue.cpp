#include "scenes/stages/stage_catalogue.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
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

template <typename T>
T Get(const nlohmann::json& row, const char* key, const std::string& where) {
  auto it = row.find(key);
  if (it == row.end()) throw std::runtime_error(where + " has no \"" + key + "\"");
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error(where + ": \"" + key + "\" has the wrong type");
  }
}

}  // namespace

std::vector<StockSong> ParseStockSongs(const std::string& jsonText) {
  const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) throw std::runtime_error("the catalogue is not JSON");
  if (!doc.is_object() || !doc.contains("songs") || !doc["songs"].is_array())
    throw std::runtime_error("the catalogue has no \"songs\" list");
  std::vector<StockSong> out;
  std::size_t i = 0;
  for (const nlohmann::json& row : doc["songs"]) {
    const std::string where = "song " + std::to_string(i++);
    if (!row.is_object()) throw std::runtime_error(where + " is not an object");
    StockSong s;
    s.title = Get<std::string>(row, "title", where);
    const std::string named = "song \"" + s.title + "\"";
    s.stage = Get<int>(row, "stage", named);
    s.track = Get<int>(row, "track", named);
    s.week = Get<int>(row, "week", named);
    s.bpm = Get<double>(row, "bpm", named);
    s.seconds = Get<double>(row, "seconds", named);
    s.player2 = Get<std::string>(row, "player2", named);
    s.folder = Get<std::string>(row, "folder", named);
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
    s.tried = true;
    const std::string path = engine::Animation::ResolveAssetPath("songs/catalogue.json");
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
  std::stable_sort(out.begin(), out.end(), [](const StockSong& a, const StockSong& b) { return a.track < b.track; });
  return out;
}

const std::string& StockSongs::error() {
  All();
  return S().error;
}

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
