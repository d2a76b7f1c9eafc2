// The menu scene: how long building it takes (it is built again after every song), and what a
// frame of the main menu and of a filled freeplay list costs, drawn and not drawn. With the
// content build (build/assets) when it is there, else the plain look.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/stats_file.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "menus/menu_menager.h"
#include "scenes/game_statics.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_table.h"

#include "menu_frame.h"

using namespace Gloamreel;

namespace {

void Reset() {
  GameStatics::ResetAll();
  const std::string content = std::string(GLOAMREEL_BUILD_DIR) + "/assets";
  engine::AssetPaths::SetRoot(content);
  engine::SceneManager::ClearTable();
  RegisterMenuScene();
}

// One visit's build: the scene made and its first frame run, as after the end of a song.
void MenuSceneBuild(benchmark::State& state) {
  engine::testing::Harness h;
  Reset();
  MenuMenager::isStartMenuActive = true;  // back from a song: freeplay is shown at once
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    h.LoadScene(kMenuScene);
    h.Step();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}
BENCHMARK(MenuSceneBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A frame of the main menu (range 0: 1 = drawn by the software renderer at 1280 by 720).
void MainMenuFrame(benchmark::State& state) { menu_frame::MainMenuFrame(state, Reset); }
BENCHMARK(MainMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame of freeplay with 200 played songs (range 0 as above).
void FreeplayFrame(benchmark::State& state) {
  engine::testing::Harness h;
  if (state.range(0) == 1 && !menu_frame::StartRenderer()) {
    state.SkipWithError("no renderer");
    return;
  }
  Reset();
  for (int i = 0; i < 200; ++i) SaveStatsFile("Song " + std::to_string(i), PlayerStat{});
  MenuMenager::isStartMenuActive = true;
  h.LoadScene(kMenuScene);
  h.Step(2);
  for (auto _ : state) h.Step();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  engine::Renderer::Shutdown();
}
BENCHMARK(FreeplayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
