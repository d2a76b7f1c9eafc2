// Input and judging costs in the real play scene on the test stage, with the dense chart of the
// play benchmark (10,000 notes at 150 bpm, one every 100 ms, every fourth held; about 17,500
// note objects) and the human playing row one.
//  (a) KeyToJudgement: the time from the moment the input backend hands a key event to the
//      engine (the first step of the frame) to the moment LoadSong judges the note it hits,
//      within that same frame. Each press lands exactly on a note of row one.
//  (b) LaneSpam/pressing:<0|1>: the cost of one whole frame (1/60 s of game time) while all
//      eight lane keys (four primary, four secondary) go up and down again on every frame, next
//      to the same scene with no key touched. Every press is judged: hits, misses against
//      notes on their way, and placeholder misses in empty lanes, with their popups.
// Health is topped up between frames so that the spam never ends the song.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/song_catalogue.h"
#include "engine/io/asset_paths.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/player.h"
#include "scenes/game_statics.h"
#include "scenes/play_scene.h"
#include "scenes/scene_table.h"
#include "scenes/test_stage.h"
#include "dense_chart.h"

using namespace Gloamreel;
using Clock = std::chrono::steady_clock;

namespace {

// An input backend the benchmark drives: key changes queued for the next poll, or all eight
// lane keys released and pressed again on every poll. It notes when it handed them over.
class BenchInput : public engine::InputBackend {
 public:
  std::vector<std::pair<engine::KeyCode, bool>> queued;
  bool spam = false;
  Clock::time_point polledAt;

  void Poll(engine::InputState& state, double) override {
    polledAt = Clock::now();
    for (auto [key, down] : queued) state.Key(key, down);
    queued.clear();
    if (!spam) return;
    for (int lane = 0; lane < 4; ++lane)
      for (engine::KeyCode k : {Player::PrimaryKey(lane), Player::SecondaryKey(lane)}) {
        state.Key(k, false);
        state.Key(k, true);
      }
  }
};

struct Scene {
  std::unique_ptr<engine::testing::Harness> h;
  BenchInput* input = nullptr;
};

bool StartDenseSong(Scene& s, double step) {
  engine::testing::HarnessOptions o;
  o.step = step;
  s.h = std::make_unique<engine::testing::Harness>(o);
  auto in = std::make_unique<BenchInput>();
  s.input = in.get();
  engine::Input::SetBackend(std::move(in));
  GameStatics::ResetAll();
  SongCatalogue::SetGame(SongCatalogue{});
  LoadSong::keepStatistics = false;
  engine::AssetPaths::SetRoot(s.h->dataDir() + "/no-assets");
  RegisterScenes();
  TestStage::UseForStage(0);
  TestStage::SetSong(DenseChart(10000), TestStage::SilentClip(1100));
  s.h->LoadScene(kPlayScene);
  return s.h->RunUntil([] { return LoadSong::instance && LoadSong::instance->songStarted; }, 20000);
}

long long SongMs() { return LoadSong::instance->stopwatch.ElapsedMilliseconds(); }

void KeyToJudgement(benchmark::State& state) {
  Scene s;
  if (!StartDenseSong(s, 0.001)) {
    state.SkipWithError("the song did not start");
    return;
  }
  Clock::time_point judgedAt{};
  LoadSong::judgementListener = [&](const NoteObject& n, const char* result) {
    // A hit of row one (the front note may be the late piece of an earlier hold).
    if (n.mustHit && std::string(result) != "Miss") judgedAt = Clock::now();
  };
  // A note is row one's when its section is the player's and its lane value 0 to 3, or the
  // section is the opponent's and the lane value 4 to 7.
  auto rowOne = [](int j) { return ((j / 16) % 2 == 1) != (j % 8 > 3); };
  int note = 0;
  int hits = 0;
  for (auto _ : state) {
    while (!rowOne(note)) ++note;
    const long long at = 2000 + 100LL * note;
    const int lane = note % 4;
    ++note;
    // Get to one millisecond before the note, the long way round in 10 ms steps.
    s.h->SetStep(0.01);
    while (SongMs() < at - 25) {
      HealthBar::instance->hp = 100;
      s.h->Step();
    }
    s.h->SetStep(0.001);
    while (SongMs() < at - 1) s.h->Step();
    s.input->queued = {{Player::PrimaryKey(lane), true}};
    judgedAt = {};
    s.h->Step();
    if (judgedAt == Clock::time_point{}) {
      state.SkipWithError("the press did not hit its note");
      break;
    }
    ++hits;
    state.SetIterationTime(std::chrono::duration<double>(judgedAt - s.input->polledAt).count());
    s.input->queued = {{Player::PrimaryKey(lane), false}};
    s.h->Step();
  }
  state.counters["hits"] = double(hits);
  LoadSong::judgementListener = nullptr;
}
BENCHMARK(KeyToJudgement)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

void LaneSpam(benchmark::State& state) {
  Scene s;
  if (!StartDenseSong(s, 1.0 / 60)) {
    state.SkipWithError("the song did not start");
    return;
  }
  s.input->spam = state.range(0) == 1;
  long judged = 0;
  LoadSong::judgementListener = [&](const NoteObject&, const char*) { ++judged; };
  for (int i = 0; i < 30; ++i) {
    HealthBar::instance->hp = 100;
    s.h->Step();
  }
  judged = 0;
  for (auto _ : state) {
    HealthBar::instance->hp = 100;
    s.h->Step();
  }
  state.counters["judgements_per_frame"] = double(judged) / double(state.iterations());
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  LoadSong::judgementListener = nullptr;
}
BENCHMARK(LaneSpam)->ArgName("pressing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
