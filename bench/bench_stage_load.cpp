// Stage-scene costs.
//  (a) StageLoad/<stage>/<cold|warm>: building a stock stage scene as the play scene loads it
//      (sheets, controllers, charts of every track, the clips of the track about to be played
//      put on the decoder, which runs on the audio workers and is not waited for), from the
//      moment the load is asked for to the end of the frame that applies it. "cold": nothing
//      of the stage is in memory (its first load); "warm": the same stage was the last one
//      built (a story week's next song, a restart), whose sheets the builder keeps. Target:
//      under a second.
//  (b) FirstTrackReady/<stage>: from asking for the stage (cold) to the frame on which the
//      first track's instrumental and vocals are decoded and usable, i.e. the longest a song
//      can wait for its audio after its stage appears.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/io/asset_paths.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "play/stage_settings.h"
#include "scenes/game_statics.h"
#include "scenes/scene_table.h"
#include "scenes/stages/stage_builder.h"
#include "scenes/stages/stage_table.h"

using namespace Gloamreel;

namespace {

void Prepare() {
  GameStatics::ResetAll();
  engine::AssetPaths::SetRoot(std::string(GLOAMREEL_BUILD_DIR) + "/assets");
  RegisterScenes();
  engine::SceneManager::Register(-1, "Empty Bench Scene", [](engine::Scene&) { engine::GameObject::Create("Nothing"); });
}

void StageLoad(benchmark::State& state) {
  const StageDescription& d = StageTable()[std::size_t(state.range(0))];
  const bool warm = state.range(1) != 0;
  state.SetLabel(std::string(d.scene) + (warm ? " warm" : " cold"));
  engine::testing::Harness h;
  Prepare();
  if (warm) h.LoadScene(d.scene);
  for (auto _ : state) {
    h.LoadScene("Empty Bench Scene");  // drop the previous stage
    if (!warm) ReleaseStockStageCache();
    const auto t0 = std::chrono::steady_clock::now();
    h.LoadScene(d.scene);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    if (!engine::GameObject::Find("Stage Settings")) state.SkipWithError("the stage did not build");
  }
}

void FirstTrackReady(benchmark::State& state) {
  const StageDescription& d = StageTable()[std::size_t(state.range(0))];
  state.SetLabel(d.scene);
  engine::testing::Harness h;
  Prepare();
  for (auto _ : state) {
    h.LoadScene("Empty Bench Scene");
    ReleaseStockStageCache();
    const auto t0 = std::chrono::steady_clock::now();
    h.LoadScene(d.scene);
    auto ready = [] {
      StageSettings* s = StageSettings::instance.Get();
      return s && !s->instsWeek.empty() && s->instsWeek[0]->isLoaded() && s->voicesWeek[0]->isLoaded();
    };
    // Frames as a game runs them: the decoders work in real time between them.
    while (!ready() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(10)) {
      h.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    if (!ready()) state.SkipWithError("the first track never loaded");
  }
}

}  // namespace

BENCHMARK(StageLoad)->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FirstTrackReady)->DenseRange(0, 10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
