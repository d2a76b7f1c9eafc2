// Play-scene costs.
//  (a) Generate10kNotes: generating a chart of 10,000 notes (every fourth one held for two to
//      four steps, about 17,500 objects with the pieces) in the real play scene on the test
//      stage; the time of the one frame in which generation runs. Target: under 50 ms.
//  (b) PlayFrame/<chart>/<drawing>: the cost of one frame of the play scene while the music
//      plays, with every note of the chart still in play (all scroll, none has been hit yet),
//      next to the same scene with an empty chart, in the same run. "update" runs the frame
//      without drawing (headless runs draw only for screenshots); "draw" also draws every
//      frame with the software renderer at 1280 by 720. "fps" is frames per second. Target:
//      240 or better with drawing.
//  (c) Generate/<notes>: generating a chart of 50,000 or 200,000 notes in which holds land after
//      the next note of their lane (one note every 100 ms in turn over the four lanes of the
//      player's row, every fourth held for 500 ms), timed over the one frame in which generation
//      runs; "us_per_note" shows whether it grows linearly. Target: 200,000 under 1 s.
//  (d) UpdateFrame/<notes>: one frame of the play scene (no drawing) while the music plays,
//      with a chart of 1,000 or 200,000 notes played by the bot: the first 1,000 as in (c), the
//      rest spread over the 30 minutes a chart may last (200,000 notes a step apart would
//      last 5.5 hours, a chart the game refuses). Target: 200,000 notes within twice the time
//      of 1,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/song_catalogue.h"
#include "engine/io/asset_paths.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "play/load_song.h"
#include "play/player.h"
#include "scenes/game_statics.h"
#include "scenes/play_scene.h"
#include "scenes/scene_table.h"
#include "scenes/test_stage.h"
#include "dense_chart.h"

using namespace Gloamreel;

namespace {

engine::testing::HarnessOptions Step(double seconds) {
  engine::testing::HarnessOptions o;
  o.step = seconds;
  return o;
}

void ResetGame(const engine::testing::Harness& h) {
  GameStatics::ResetAll();
  SongCatalogue::SetGame(SongCatalogue{});
  LoadSong::keepStatistics = false;
  engine::AssetPaths::SetRoot(h.dataDir() + "/no-assets");
  RegisterScenes();
  TestStage::UseForStage(0);
}

std::size_t NotesInPlay() {
  std::size_t n = 0;
  for (auto* rows : {&LoadSong::instance->player1NotesObjects, &LoadSong::instance->player2NotesObjects})
    for (auto& lane : *rows) n += lane.size();
  return n;
}

void Generate10kNotes(benchmark::State& state) {
  const std::string chart = DenseChart(10000);
  std::size_t objects = 0;
  for (auto _ : state) {
    engine::testing::Harness h(Step(0.02));
    ResetGame(h);
    TestStage::SetSong(chart, TestStage::SilentClip(5));
    h.LoadScene(kPlayScene);
    double seconds = 0;
    for (int frame = 0; frame < 100 && !(LoadSong::instance && LoadSong::instance->_song); ++frame) {
      const auto t0 = std::chrono::steady_clock::now();
      h.Step();
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (!LoadSong::instance || !LoadSong::instance->_song) {
      state.SkipWithError("the chart was not generated");
      break;
    }
    objects = NotesInPlay();
    state.SetIterationTime(seconds);
  }
  state.counters["note_objects"] = double(objects);
}
BENCHMARK(Generate10kNotes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// One note every 100 ms (a step at 150 bpm) in turn over lanes 0 to 3 of the player's row; every
// fourth note (all in lane 0) held for 5 steps, so its pieces land after the lane's next note.
std::string LongHoldChart(int notes) {
  std::string s = "{\"song\":{\"player2\":\"dad\",\"player1\":\"bf\",\"speed\":2,\"song\":\"Holds\",\"notes\":[";
  for (int i = 0; i < notes; i += 16) {
    if (i) s += ",";
    s += "{\"mustHitSection\":true,\"lengthInSteps\":16,\"sectionNotes\":[";
    for (int j = i; j < std::min(notes, i + 16); ++j) {
      if (j != i) s += ",";
      s += "[" + std::to_string(2000 + 100LL * j) + "," + std::to_string(j % 4) + "," + (j % 4 == 0 ? "500" : "0") + "]";
    }
    s += "]}";
  }
  return s + "],\"bpm\":150,\"sections\":0}}";
}

void Generate(benchmark::State& state) {
  const std::string chart = LongHoldChart(int(state.range(0)));
  double seconds = 0;
  for (auto _ : state) {
    engine::testing::Harness h(Step(0.02));
    ResetGame(h);
    TestStage::SetSong(chart, TestStage::SilentClip(5));
    h.LoadScene(kPlayScene);
    for (int frame = 0; frame < 100 && !(LoadSong::instance && LoadSong::instance->_song); ++frame) {
      const auto t0 = std::chrono::steady_clock::now();
      h.Step();
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (!LoadSong::instance || !LoadSong::instance->_song) {
      state.SkipWithError("the chart was not generated");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["us_per_note"] = seconds * 1e6 / double(state.range(0));
}
BENCHMARK(Generate)->ArgName("notes")->Arg(50000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// As LongHoldChart for its first 1,000 notes (100 s); any further notes share the rest of the
// 30 minutes a chart may last, evenly. The frames measured lie in the first seconds, so a longer
// chart differs from a short one only in what lies far ahead.
std::string LongChart(int notes) {
  std::string s = "{\"song\":{\"player2\":\"dad\",\"player1\":\"bf\",\"speed\":2,\"song\":\"Holds\",\"notes\":[";
  const int near = std::min(notes, 1000);
  const double tailStart = 2000 + 100.0 * near, tailEnd = 1'790'000;
  const double tailStep = notes > near ? (tailEnd - tailStart) / double(notes - near) : 0;
  for (int i = 0; i < notes; i += 16) {
    if (i) s += ",";
    s += "{\"mustHitSection\":true,\"lengthInSteps\":16,\"sectionNotes\":[";
    for (int j = i; j < std::min(notes, i + 16); ++j) {
      if (j != i) s += ",";
      const long long at = j < near ? 2000 + 100LL * j : (long long)(tailStart + tailStep * double(j - near));
      s += "[" + std::to_string(at) + "," + std::to_string(j % 4) + "," + (j % 4 == 0 ? "500" : "0") + "]";
    }
    s += "]}";
  }
  return s + "],\"bpm\":150,\"sections\":0}}";
}

void UpdateFrame(benchmark::State& state) {
  const int notes = int(state.range(0));
  engine::testing::Harness h(Step(1.0 / 60));
  ResetGame(h);
  Player::demoMode = true;
  TestStage::SetSong(LongChart(notes), TestStage::SilentClip(60));  // the frames measured lie in its first seconds
  h.LoadScene(kPlayScene);
  if (!h.RunUntil([] { return LoadSong::instance && LoadSong::instance->songStarted; }, 20000)) {
    std::string why = "the song did not start";
    for (const auto& l : h.log())
      if (l.level == engine::LogLevel::Error) why += ": " + l.text;
    state.SkipWithError(why.c_str());
    return;
  }
  h.Step(60);
  for (auto _ : state) h.Step();
  if (!LoadSong::instance || LoadSong::instance->songFinished()) state.SkipWithError("the song ended while measuring");
}
BENCHMARK(UpdateFrame)->ArgName("notes")->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond)->Iterations(600);

void PlayFrame(benchmark::State& state) {
  const bool dense = state.range(0) == 1;
  const bool draw = state.range(1) == 1;
  engine::testing::Harness h(Step(1.0 / 60));
  if (draw) {
    engine::RendererOptions ro;
    ro.headless = true;
    ro.headlessDrawEveryFrame = true;
    if (!engine::Renderer::Init(ro)) {
      state.SkipWithError("no renderer");
      return;
    }
  }
  ResetGame(h);
  Player::demoMode = true;  // nothing is missed, so every note stays in play until its time
  TestStage::SetSong(dense ? DenseChart(10000) : DenseChart(0), TestStage::SilentClip(60));
  h.LoadScene(kPlayScene);
  if (!h.RunUntil([] { return LoadSong::instance && LoadSong::instance->songStarted; }, 2000)) {
    state.SkipWithError("the song did not start");
    return;
  }
  // The instrumental goes round for as long as the benchmark runs, so the song never ends.
  LoadSong::instance->inst->SetLoop(true);
  h.Step(30);
  const std::size_t inPlay = NotesInPlay();
  const long drawnBefore = engine::Renderer::framesDrawn();
  for (auto _ : state) h.Step();
  if (!LoadSong::instance || LoadSong::instance->songFinished()) state.SkipWithError("the song ended while measuring");
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["notes_in_play"] = double(inPlay);
  if (draw) {
    state.counters["frames_drawn"] = double(engine::Renderer::framesDrawn() - drawnBefore);
    state.counters["sprites_drawn"] = engine::Renderer::lastFrameStats().spritesDrawn;
    engine::Renderer::Shutdown();
  }
}
BENCHMARK(PlayFrame)
    ->ArgNames({"dense", "draw"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
