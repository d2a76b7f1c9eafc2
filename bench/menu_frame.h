#pragma once
// What the menu and chart editor benchmarks share: the software renderer started headless,
// drawing every frame at 1280 by 720, and a frame of the main menu (the chart editor's frames
// are weighed against it in the same run).
#include <benchmark/benchmark.h>

#include "core/scene_indexes.h"
#include "engine/input/key_code.h"
#include "engine/platform/advert.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "menus/menu_menager.h"

namespace menu_frame {

inline bool StartRenderer() {
  engine::RendererOptions ro;
  ro.headless = true;
  ro.headlessDrawEveryFrame = true;
  return engine::Renderer::Init(ro);
}

// A frame of the main menu, reached from the title screen with Return (range 0: 1 = drawn by
// the software renderer). `reset` readies the game's statics and scene table for the run.
inline void MainMenuFrame(benchmark::State& state, void (*reset)()) {
  using Gloamreel::MenuMenager;
  engine::testing::Harness h;
  if (state.range(0) == 1 && !StartRenderer()) {
    state.SkipWithError("no renderer");
    return;
  }
  reset();
  engine::Adverts::SetShowMode(engine::Adverts::ShowMode::Immediate);
  h.LoadScene(Gloamreel::kMenuScene);
  h.input().KeyDownAt(h.now(), engine::KeyCode::Return);
  h.Step();
  h.input().KeyUpAt(h.now(), engine::KeyCode::Return);
  h.RunFor(2.5);
  if (!MenuMenager::instance || MenuMenager::instance->currentMenu != 1) {
    state.SkipWithError("the main menu did not open");
    return;
  }
  for (auto _ : state) h.Step();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  engine::Renderer::Shutdown();
}

}  // namespace menu_frame
