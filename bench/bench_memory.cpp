// Memory and smoothness of the real game in a real window (Xvfb, SDL's own renderer choice, SDL's
// dummy audio driver), each measurement in a process of its own so that its peak is its own.
//  (a) MainMenuFirstStart: the game's first start (a fresh data folder): the title screen, then
//      Return to the main menu, 8 s in all. "peak_mb" is the process's peak resident memory.
//      Target: 200 MB or less.
//  (b) StockSong/<stage>: the first song of each stock stage, played by the bot from freeplay
//      (hard), from the menu's hand-over to GLOAMREEL_BENCH_SONG_SECONDS seconds after the
//      countdown (default 30; 0 plays each song to its end). "peak_mb": peak resident memory
//      (target: 300 MB or less). The loop runs frames at 60 per second as a game does; after the
//      countdown: "frame_median_ms", "frame_p999_ms" and "frame_max_ms" are the times between
//      frames (target: the 99.9th percentile at most twice the median), "work_median_ms" and
//      "work_p999_ms" the time each frame took to run, "decodes_after_countdown" and
//      "uploads_after_countdown" the images decoded and copied into the renderer after the
//      countdown (target: none).
//  (c) WholeSong: one stock song ("Chalk Marks") played to its end, with the same figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_pacer.h"
#include "engine/time/time.h"
#include "play/load_song.h"
#include "play/player.h"
#include "scenes/headless_play.h"
#include "scenes/scene_table.h"
#include "window_bench.h"

using namespace Gloamreel;
using Steady = std::chrono::steady_clock;

namespace {

// SDL's events, and keys the benchmark presses at engine times.
class BenchKeys : public engine::InputBackend {
 public:
  std::vector<std::pair<double, engine::KeyCode>> downs;  // engine seconds, key (released a frame later)
  void Poll(engine::InputState& s, double now) override {
    sdl_.Poll(s, now);
    for (engine::KeyCode k : release_) s.Key(k, false);
    release_.clear();
    while (!downs.empty() && downs.front().first <= now) {
      s.Key(downs.front().second, true);
      release_.push_back(downs.front().second);
      downs.erase(downs.begin());
    }
  }

 private:
  engine::SdlInput sdl_;
  std::vector<engine::KeyCode> release_;
};

// The game as the executable starts it, in a window, with a fresh data folder.
struct WindowedGame {
  std::string data;
  BenchKeys* keys = nullptr;
  WindowedGame() {
    data = window_bench::FreshDataFolder();
    engine::Files::SetPersistentDataPath(data);
    engine::Log::SetFile("");
    engine::Log::SetEchoToStderr(false);
    engine::EngineOptions eo;  // the real clock
    engine::Engine::Init(eo);
    engine::RendererOptions ro;
    if (!engine::Renderer::Init(ro)) throw std::runtime_error("no window could be opened on " + window_bench::VirtualDisplay::Get().name());
    engine::Audio::Init(false);
    auto k = std::make_unique<BenchKeys>();
    keys = k.get();
    engine::Input::SetBackend(std::move(k));
    engine::AssetPaths::SetRoot(std::string(GLOAMREEL_BUILD_DIR) + "/assets");
    RegisterScenes();
  }
  ~WindowedGame() {
    engine::Engine::Shutdown();
    engine::Renderer::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

// Frames at 60 per second, paced as the game paces them with its cap (Xvfb has no vertical
// blank): runs one, then waits for the next. Returns the frame's work.
double PacedFrame(engine::FramePacer& pacer) {
  const auto t0 = Steady::now();
  engine::Engine::RunFrame();
  const double work = std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
  pacer.Configure(false, 60, 60);
  pacer.FrameDone();
  return work;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::size_t(p * double(v.size() - 1) + 0.5)];
}

void MainMenuFirstStart(window_bench::Figures& f) {
  WindowedGame game;
  engine::SceneManager::LoadScene(kMenuScene);
  game.keys->downs = {{3.0, engine::KeyCode::Return}};
  engine::FramePacer pacer;
  while (engine::Time::realtimeSinceStartup() < 8.0) PacedFrame(pacer);
  f["peak_mb"] = window_bench::PeakResidentMb();
  f["decodes"] = double(engine::Texture::decodeCount());
}

// Plays `title` by bot; `seconds` after the countdown (0: to its end).
void PlaySong(const std::string& title, double seconds, window_bench::Figures& f) {
  WindowedGame game;
  if (!SongCatalogue::Game().Find(title)) throw std::runtime_error("no stock song \"" + title + "\"");
  ApplyStoredSettings();
  GlobalDataSfutt::songNameToLoad = title;
  GlobalDataSfutt::isStoryMode = false;
  GlobalDataSfutt::selectedDifficulty = Diffuculty::Hard;
  LoadSong::keepStatistics = false;
  Player::demoMode = true;
  const auto asked = Steady::now();
  engine::SceneManager::LoadScene(kPlayScene);
  std::vector<double> gaps, work;
  std::uint64_t decodes0 = 0, uploads0 = 0;
  bool started = false;
  Steady::time_point startedAt, last;
  engine::FramePacer pacer;
  for (;;) {
    const double w = PacedFrame(pacer);
    LoadSong* song = LoadSong::instance.Get();
    const auto now = Steady::now();
    if (!song) {
      if (now - asked > std::chrono::seconds(60)) throw std::runtime_error("the play scene never came");
      continue;
    }
    if (!song->loadError().empty()) throw std::runtime_error("the song did not load: " + song->loadError());
    if (!started && song->songStarted) {
      started = true;
      startedAt = last = now;
      decodes0 = engine::Texture::decodeCount();
      uploads0 = engine::Renderer::textureUploads();
      f["load_to_start_s"] = std::chrono::duration<double>(now - asked).count();
      continue;
    }
    if (!started) {
      if (now - asked > std::chrono::seconds(60)) throw std::runtime_error("the song never started");
      continue;
    }
    gaps.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    work.push_back(w);
    last = now;
    const double played = std::chrono::duration<double>(now - startedAt).count();
    if (song->songFinished() || (seconds > 0 && played >= seconds)) break;
  }
  f["peak_mb"] = window_bench::PeakResidentMb();
  f["frames"] = double(gaps.size());
  f["frame_median_ms"] = Percentile(gaps, 0.5);
  f["frame_p999_ms"] = Percentile(gaps, 0.999);
  f["frame_max_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
  f["work_median_ms"] = Percentile(work, 0.5);
  f["work_p999_ms"] = Percentile(work, 0.999);
  f["decodes_after_countdown"] = double(engine::Texture::decodeCount() - decodes0);
  f["uploads_after_countdown"] = double(engine::Renderer::textureUploads() - uploads0);
  f["decodes"] = double(engine::Texture::decodeCount());
}

void Report(benchmark::State& state, const std::function<void(window_bench::Figures&)>& work, double timeout) {
  const std::string& problem = window_bench::VirtualDisplay::Get().problem();
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  window_bench::ChildResult r;
  for (auto _ : state) r = window_bench::RunInChild(work, timeout);
  if (!r.ok) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  for (const auto& [k, v] : r.figures) state.counters[k] = v;
}

double SongSeconds() {
  const char* env = std::getenv("GLOAMREEL_BENCH_SONG_SECONDS");
  return env ? std::max(0.0, std::atof(env)) : 30.0;
}

void BM_MainMenuFirstStart(benchmark::State& state) { Report(state, MainMenuFirstStart, 120); }
BENCHMARK(BM_MainMenuFirstStart)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_StockSong(benchmark::State& state) {
  engine::AssetPaths::SetRoot(std::string(GLOAMREEL_BUILD_DIR) + "/assets");
  const auto songs = SongCatalogue::Game().OfStage(int(state.range(0)));
  if (songs.empty()) {
    state.SkipWithError("the stage has no stock song (is the content built?)");
    return;
  }
  const std::string title = songs.front()->title;
  state.SetLabel(GlobalDataSfutt::stages[std::size_t(state.range(0))] + ": " + title);
  const double seconds = SongSeconds();
  Report(state, [title, seconds](window_bench::Figures& f) { PlaySong(title, seconds, f); }, 600);
}
BENCHMARK(BM_StockSong)->DenseRange(0, 10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_WholeSong(benchmark::State& state) {
  state.SetLabel("Chalk Marks");
  Report(state, [](window_bench::Figures& f) { PlaySong("Chalk Marks", 0, f); }, 600);
}
BENCHMARK(BM_WholeSong)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
