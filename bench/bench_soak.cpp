// Soak: 50 stock songs in a row in one process, as a long session plays them. Each song is
// played through by the bot (freeplay's bot run) on its own stage with its music, its
// statistics file is written, and the game goes back to the menu scene before the next one.
// After each song the resident memory is taken and the errors logged so far are counted.
// The catalogue's 31 songs play in order and then again from the first, so songs 32 to 50 are
// second plays of songs 1 to 19 with the same song before them: their memory against the first
// play's shows any growth (repeat_growth_pct: the largest of the 19, song by song; also their
// mean and peak). Target: memory flat within 5 %, no error logged (errors). Each song's
// figures are printed as it ends. The menu's "File not found" for the mod songs that have no
// statistics file (stats_not_found: two a song, the example mod's) is the game's own report
// of a missing file, not a fault, and is counted apart.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "engine/io/asset_paths.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "play/player.h"
#include "scenes/game_statics.h"
#include "scenes/headless_play.h"
#include "scenes/scene_table.h"

using namespace Gloamreel;

namespace {

constexpr int kSongs = 50;

// Memory the process holds after handing back what the allocator keeps only as free space
// (freed blocks of the decoder threads' arenas stay resident otherwise, by chance of timing):
// what is left is what the game still uses, leaks included.
double ResidentMegabytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

const char* StateName(SongOutcome::State s) {
  switch (s) {
    case SongOutcome::State::Ended: return "ended";
    case SongOutcome::State::GameOver: return "game over";
    case SongOutcome::State::Failed: return "failed";
    case SongOutcome::State::TimedOut: return "timed out";
    case SongOutcome::State::Stopped: return "stopped";
  }
  return "?";
}

void Soak(benchmark::State& state) {
  for (auto _ : state) {
    engine::testing::Harness h;  // the fixed step of a 60 Hz frame
    GameStatics::ResetAll();
    engine::AssetPaths::SetRoot(std::string(GLOAMREEL_BUILD_DIR) + "/assets");
    RegisterScenes();
    std::vector<CatalogueRow> rows;
    for (const CatalogueRow& r : SongCatalogue::Game().songs())
      if (r.stage && *r.stage >= 0 && *r.stage < (long long)GlobalDataSfutt::stages.size() &&
          engine::SceneManager::Exists(GlobalDataSfutt::stages[std::size_t(*r.stage)]))
        rows.push_back(r);
    if (rows.empty()) {
      state.SkipWithError("no stock song to play: build the content first (./x build)");
      return;
    }
    h.LoadScene(kMenuScene);

    std::vector<double> memory;
    int errors = 0, ended = 0, statsNotFound = 0;
    for (int i = 0; i < kSongs; ++i) {
      const CatalogueRow& row = rows[std::size_t(i) % rows.size()];
      GlobalDataSfutt::songNameToLoad = row.title;
      GlobalDataSfutt::isStoryMode = false;
      GlobalDataSfutt::selectedDifficulty = Diffuculty::Hard;
      Player::demoMode = true;
      engine::SceneManager::LoadScene(kPlayScene);
      const SongOutcome out = RunSongToEnd([&h] { h.Step(); }, 30 * 60);
      ended += out.state == SongOutcome::State::Ended ? 1 : 0;
      // The end of a freeplay song fades back to the menu scene: let it, then take the figures.
      h.RunFor(3.0);
      h.LoadScene(kMenuScene);
      h.Step(5);
      for (const auto& line : h.log())
        if (line.level == engine::LogLevel::Error) {
          // The freeplay list logs this for each row without a statistics file, as it is meant
          // to: the built-in example mod's songs never have one there (the game keeps every
          // song's statistics in its own folder). Counted apart; anything else is an error.
          if (line.text == "File not found") {
            ++statsNotFound;
            continue;
          }
          ++errors;
          std::fprintf(stderr, "soak: error after \"%s\": %s\n", row.title.c_str(), line.text.c_str());
        }
      h.ClearLog();
      memory.push_back(ResidentMegabytes());
      std::fprintf(stderr, "soak: song %2d %-24s %-9s score %6d, resident %.1f MB, errors %d\n", i + 1,
                   ("\"" + row.title + "\"").c_str(), StateName(out.state), out.stats.currentScore, memory.back(),
                   errors);
    }
    // Songs 32 to 50 against their first plays (1 to 19): each one, their mean, their peak.
    const std::size_t n = rows.size();
    double growth = -1e9, firstSum = 0, againSum = 0, firstPeak = 0, againPeak = 0;
    std::size_t pairs = 0;
    for (std::size_t k = 0; k + n < memory.size(); ++k, ++pairs) {
      growth = std::max(growth, (memory[k + n] / memory[k] - 1.0) * 100.0);
      firstSum += memory[k];
      againSum += memory[k + n];
      firstPeak = std::max(firstPeak, memory[k]);
      againPeak = std::max(againPeak, memory[k + n]);
    }
    state.counters["songs"] = double(memory.size());
    state.counters["songs_ended"] = double(ended);
    state.counters["errors"] = double(errors);
    state.counters["stats_not_found"] = double(statsNotFound);
    state.counters["first_song_MB"] = memory.front();
    state.counters["last_song_MB"] = memory.back();
    state.counters["min_MB"] = *std::min_element(memory.begin(), memory.end());
    state.counters["max_MB"] = *std::max_element(memory.begin(), memory.end());
    if (pairs > 0) {
      state.counters["repeat_growth_pct"] = growth;
      state.counters["repeat_mean_growth_pct"] = (againSum / firstSum - 1.0) * 100.0;
      state.counters["repeat_peak_growth_pct"] = (againPeak / firstPeak - 1.0) * 100.0;
    }
    if (errors > 0) state.SkipWithError("errors were logged (listed above)");
    else if (ended != kSongs) state.SkipWithError("a song did not play to its end (listed above)");
    else if (growth > 5.0) state.SkipWithError("memory grew by more than 5 % between a song's plays");
  }
}
BENCHMARK(Soak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
