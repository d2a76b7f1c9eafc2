#pragma once
// Shared helpers of the stage content tests: the built asset folder, the song catalogue read
// straight from its file (not through the code under test), a headless harness with the game's
// statics reset and the scene table registered, and world-space bounds of what a sprite shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "core/songdata.h"
#include "engine/io/asset_paths.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "play/camera_controller.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/player.h"
#include "play/stage_settings.h"
#include "scenes/game_statics.h"
#include "scenes/play_scene_art.h"
#include "scenes/scene_table.h"

namespace stages_test {

namespace fs = std::filesystem;

inline fs::path AssetDir() { return fs::path(GLOAMREEL_BUILD_DIR) / "assets"; }

inline std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Song {
  std::string title, player2, folder;
  int stage = 0, track = 0, week = 0;
  double bpm = 0, seconds = 0;
  fs::path Dir() const { return AssetDir() / "songs" / folder; }
};

// The generated catalogue, in file order (empty when the content has not been built).
inline std::vector<Song> Catalogue() {
  std::vector<Song> out;
  const fs::path p = AssetDir() / "songs" / "catalogue.json";
  if (!fs::exists(p)) return out;
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(p));
  for (const nlohmann::json& e : doc.at("songs"))
    out.push_back({e.at("title"), e.at("player2"), e.at("folder"), e.at("stage"), e.at("track"), e.at("week"),
                   e.at("bpm"), e.at("seconds")});
  return out;
}

inline std::vector<Song> SongsOfStage(int stage) {
  std::vector<Song> out;
  for (const Song& s : Catalogue())
    if (s.stage == stage) out.push_back(s);
  std::sort(out.begin(), out.end(), [](const Song& a, const Song& b) { return a.track < b.track; });
  return out;
}

// The stage scenes in stage order, and each one's own opponent (fixed by the game's design).
inline const std::array<const char*, 11>& StageNames() {
  static const std::array<const char*, 11> names = {"Rehearsal", "Backyard",  "LanternHall", "Rooftop",
                                                    "Boardwalk", "Arcade",    "Greenhouse",  "Lighthouse",
                                                    "Snowfield", "Foundry",   "Observatory"};
  return names;
}
inline const std::array<const char*, 11>& StageOpponents() {
  static const std::array<const char*, 11> ids = {"coach",    "neighbor", "lanternkeeper", "skater",
                                                  "sailor",   "glitch",   "gardener",      "keeper",
                                                  "yeti",     "smith",    "astronomer"};
  return ids;
}

// What a sprite renderer shows, in world units.
struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
};
inline Box WorldBox(const engine::GameObject& go) {
  auto* sr = go.GetComponent<engine::SpriteRenderer>();
  if (!sr || !sr->sprite) return {};
  // The whole frame (a trimmed frame's margins too), as the art places it.
  const engine::Rect r = sr->sprite->frameBounds();
  const engine::Vector3 p = go.transform().position();
  const engine::Vector3 s = go.transform().localScale();
  // A mirrored sprite shows the same rectangle turned about its pivot.
  const float x0 = sr->flipX ? -(r.x + r.width) : r.x, x1 = sr->flipX ? -r.x : r.x + r.width;
  return {p.x + x0 * s.x, p.y + r.y * s.y, p.x + x1 * s.x, p.y + (r.y + r.height) * s.y};
}

class StageTest : public ::testing::Test {
 protected:
  StageTest() : h(Options()) {
    Gloamreel::GameStatics::ResetAll();
    engine::AssetPaths::SetRoot(AssetDir().string());
    Gloamreel::RegisterScenes();
  }
  ~StageTest() override { Gloamreel::GameStatics::ResetAll(); }
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o;
    o.step = 1.0 / 60;
    return o;
  }
  void SetUp() override {
    ASSERT_FALSE(Catalogue().empty()) << "no song catalogue in " << AssetDir() << ": build the assets target first";
  }

  // Loads a stage scene on its own and runs until its StageSettings has started. Unless a track
  // is given, no track is selected, so nothing is decoded (headless runs wait for the selected
  // track's audio, which tests of pictures and wiring do not need).
  Gloamreel::StageSettings* LoadStage(const std::string& name, int track = -1) {
    Gloamreel::GlobalDataSfutt::currentWeekSong = track;
    h.LoadScene(name);
    h.Step();
    return Gloamreel::StageSettings::instance.Get();
  }
  // Errors and warnings logged so far, one per line.
  std::string Problems() const {
    std::string out;
    for (const auto& l : h.log())
      if (l.level != engine::LogLevel::Info) out += l.text + "\n";
    return out;
  }
  bool RunUntilReady(const std::function<bool()>& done, double wallSeconds = 20) {
    return h.RunUntilReady(done, wallSeconds);
  }
  // One beat of the beat clock (it raises at most one beat per update).
  static void Beat() { Gloamreel::Songdata::SetSongTime(Gloamreel::Songdata::lastHit + Gloamreel::Songdata::crotchet + 0.001f); }

  engine::testing::Harness h;
};

struct RunResult {
  int code = -1;
  std::string out, err;
};

// Runs the game's executable with `args`, an asset folder and a fresh data folder.
inline RunResult RunGame(const std::string& args, const fs::path& assets, const fs::path& dataDir) {
  const fs::path errFile = dataDir / "stderr.txt";
  fs::create_directories(dataDir);
  const std::string cmd = "GLOAMREEL_ASSET_DIR='" + assets.string() + "' '" + GLOAMREEL_BUILD_DIR + "/gloamreel' " +
                          args + " 2>'" + errFile.string() + "'";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadFile(errFile);
  return r;
}

// A fresh folder removed at the end of the test.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name) {
    path = fs::temp_directory_path() / ("gloamreel-stages-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace stages_test
