// Notes against the music: the play scene runs a 3-minute song on the real clock at 60 frames per
// second while SDL's dummy audio driver (which runs a few per cent fast: it sleeps whole
// milliseconds) plays the instrumental. At every device block the music's true position is the
// frames the device has taken since the song's first block; the song stopwatch that times the
// notes is read every frame, and its time at each block is the line between its reads.
//
//  NotesVsMusic: "drift_end_ms" is stopwatch minus music over the song's last second (mean),
//  "drift_max_ms" the largest difference after the first 5 s, "device_rate_hz" the driver's
//  measured pace. Target: drift at the end at most 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "core/song_catalogue.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_pacer.h"
#include "play/load_song.h"
#include "play/player.h"
#include "scenes/game_statics.h"
#include "scenes/headless_play.h"
#include "scenes/scene_table.h"
#include "scenes/test_stage.h"
#include "window_bench.h"

using namespace Gloamreel;
using Steady = std::chrono::steady_clock;

namespace {

constexpr double kSongSeconds = 180;

std::int64_t SteadyNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count(); }

// A quiet hum: every sample above zero, so the first block of the song shows in the stream.
std::shared_ptr<engine::AudioClip> Hum(double seconds) {
  const std::int64_t n = std::int64_t(seconds * engine::kAudioRate);
  std::vector<float> s(std::size_t(n) * 2, 0.05f);
  return engine::AudioClip::Create("hum", s.data(), n, 2, engine::kAudioRate);
}

std::string FewNotes() {
  return "{\"song\":{\"player2\":\"dad\",\"player1\":\"bf\",\"speed\":2,\"song\":\"Drift\",\"notes\":["
         "{\"mustHitSection\":false,\"lengthInSteps\":16,\"sectionNotes\":[[5000,0,0],[90000,1,0],[175000,2,0]]}],"
         "\"bpm\":120,\"sections\":1}}";
}

void Measure(window_bench::Figures& f) {
  const std::string data = window_bench::FreshDataFolder();
  engine::Files::SetPersistentDataPath(data);
  engine::Log::SetFile("");
  engine::Log::SetEchoToStderr(false);
  engine::EngineOptions eo;  // the real clock; no window is needed
  eo.headless = true;
  engine::Engine::Init(eo);
  engine::Audio::Init(false);  // SDL's device with the dummy driver
  if (engine::Audio::usingNullDevice()) throw std::runtime_error("SDL's dummy audio driver did not open");
  GameStatics::ResetAll();
  SongCatalogue::SetGame(SongCatalogue{});
  engine::AssetPaths::SetRoot(data + "/no-assets");  // no content: no other sound plays
  RegisterScenes();
  PrepareChartPlay("Drift", FewNotes(), Hum(kSongSeconds * 1.15 + 5), nullptr);
  Player::demoMode = true;

  struct Block {
    std::int64_t ns, framesBefore;
    bool sound;
  };
  std::vector<Block> blocks;
  blocks.reserve(40000);
  std::mutex blockLock;
  std::int64_t rendered = 0;
  engine::Audio::mixer().SetTap([&](const float* s, int n, std::int64_t) {
    std::lock_guard l(blockLock);
    if (blocks.size() < blocks.capacity()) blocks.push_back({SteadyNs(), rendered, s[0] != 0.f});
    rendered += n;
  });
  std::vector<std::pair<std::int64_t, double>> reads;
  reads.reserve(20000);

  engine::SceneManager::LoadScene(kPlayScene);
  // 60 frames a second, as the game's frame-rate cap paces them.
  engine::FramePacer pacer;
  pacer.Configure(false, 60, 60);
  const auto giveUp = Steady::now() + std::chrono::seconds(int(kSongSeconds) + 60);
  while (Steady::now() < giveUp) {
    engine::Engine::RunFrame();
    LoadSong* song = LoadSong::instance.Get();
    if (song && song->songStarted) {
      const std::int64_t a = SteadyNs();
      const double ms = double(song->stopwatch.ElapsedNanoseconds()) / 1e6;
      const std::int64_t b = SteadyNs();
      reads.emplace_back((a + b) / 2, ms);
      if (ms >= kSongSeconds * 1000) break;
    }
    pacer.FrameDone();
  }
  engine::Audio::mixer().SetTap(nullptr);
  std::vector<Block> b;
  {
    std::lock_guard l(blockLock);
    b = blocks;
  }
  std::size_t first = 0;
  while (first < b.size() && !b[first].sound) ++first;
  if (first + 10 >= b.size() || reads.size() < 100) throw std::runtime_error("the song did not play");
  auto songAt = [&](std::int64_t ns) {
    auto it = std::lower_bound(reads.begin(), reads.end(), ns, [](const auto& p, std::int64_t t) { return p.first < t; });
    if (it == reads.begin() || it == reads.end()) return std::nan("");
    const auto& hi = *it;
    const auto& lo = *(it - 1);
    return lo.second + (hi.second - lo.second) * double(ns - lo.first) / double(hi.first - lo.first);
  };
  const std::int64_t start = b[first].framesBefore;
  double maxDrift = 0, endSum = 0;
  int endCount = 0;
  const std::int64_t lastNs = reads.back().first;
  for (std::size_t i = first; i < b.size(); ++i) {
    const double song = songAt(b[i].ns);
    if (std::isnan(song)) continue;
    const double music = double(b[i].framesBefore - start) * 1000.0 / engine::kAudioRate;
    const double drift = song - music;
    if (music > 5000) maxDrift = std::max(maxDrift, std::fabs(drift));
    if (lastNs - b[i].ns < 1'000'000'000) {
      endSum += drift;
      ++endCount;
    }
  }
  f["drift_end_ms"] = endCount ? endSum / endCount : std::nan("");
  f["drift_max_ms"] = maxDrift;
  f["song_s"] = reads.back().second / 1000.0;
  f["device_rate_hz"] = double(b.back().framesBefore - b[first].framesBefore) / (double(b.back().ns - b[first].ns) * 1e-9);
  engine::Engine::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

void BM_NotesVsMusic(benchmark::State& state) {
  window_bench::ChildResult r;
  for (auto _ : state) r = window_bench::RunInChild(Measure, kSongSeconds + 120, /*display=*/false);
  if (!r.ok) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  for (const auto& [k, v] : r.figures) state.counters[k] = v;
}
BENCHMARK(BM_NotesVsMusic)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
