// The chart editor: a frame with all 99 pages built (every page holding notes and holds) and
// one shown, beside a frame of the main menu in the same run, drawn by the software renderer
// at 1280 by 720 (drawn 1) and not drawn (drawn 0), and the same frame with the 98 hidden
// pages taken away (hiddenPages 0), which shows what hidden pages cost; and how long opening
// the editor takes. The editor's drawn frame should stay within 3 times the menu's.
// With the content build (build/assets) when it is there, else the plain look.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/scene_indexes.h"
#include "editors/create_section.h"
#include "editors/section_id.h"
#include "editors/section_menager.h"
#include "editors/toggle_hold_note.h"
#include "engine/input/key_code.h"
#include "engine/io/asset_paths.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "menus/menu_menager.h"
#include "scenes/game_statics.h"
#include "scenes/scene_table.h"

#include "menu_frame.h"

using namespace Gloamreel;

namespace {

void Reset() {
  GameStatics::ResetAll();
  engine::AssetPaths::SetRoot(std::string(GLOAMREEL_BUILD_DIR) + "/assets");
  engine::SceneManager::ClearTable();
  RegisterScenes();
}

// Every page gets notes on every lane and some holds, as a finished chart would.
void FillPages(SectionMenager& nav) {
  for (int s = 0; s < SectionMenager::kPages; ++s)
    for (CreateSectionLane* lane : nav.Page(s)->lanes())
      for (int k = 0; k < 16; k += 2) {
        lane->StepToggle(k)->SetIsOn(true);
        if (k % 8 == 0) lane->StepHold(k)->SetHoldNoteTime(3);
      }
  nav.ShowPage(0);
}

void MainMenuFrame(benchmark::State& state) { menu_frame::MainMenuFrame(state, Reset); }
BENCHMARK(MainMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ChartEditorFrame(benchmark::State& state) {
  engine::testing::Harness h;
  if (state.range(0) == 1 && !menu_frame::StartRenderer()) {
    state.SkipWithError("no renderer");
    return;
  }
  Reset();
  h.LoadScene(kChartEditorScene);
  h.Step(2);
  SectionMenager* nav = SectionMenager::instance.Get();
  if (!nav || nav->sectionView.size() != std::size_t(SectionMenager::kPages)) {
    state.SkipWithError("the editor has no pages");
    return;
  }
  FillPages(*nav);
  // Every page shown once (each lane started), then the first one again.
  for (int s = 0; s < SectionMenager::kPages; ++s) {
    nav->ShowPage(s);
    h.Step();
  }
  nav->ShowPage(0);
  // Range 1 = 0: the 98 hidden pages are taken away, to show what they cost while hidden.
  if (state.range(1) == 0)
    for (int s = 1; s < SectionMenager::kPages; ++s) engine::Destroy(nav->sectionView[std::size_t(s)].Get());
  h.Step(5);
  for (auto _ : state) h.Step();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  engine::Renderer::Shutdown();
}
BENCHMARK(ChartEditorFrame)
    ->ArgNames({"drawn", "hiddenPages"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

// Opening the editor: its 99 pages of 64 steps made, and its first frame.
void ChartEditorOpen(benchmark::State& state) {
  engine::testing::Harness h;
  Reset();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    h.LoadScene(kChartEditorScene);
    h.Step();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}
BENCHMARK(ChartEditorOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
