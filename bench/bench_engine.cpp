// Per-frame cost of the engine's own machinery next to a plain loop of virtual calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

using namespace engine;

namespace {
struct Counter : Component {
  int n = 0;
  void Update() override { ++n; }
};

struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
};
struct PlainCounter : Plain {
  int n = 0;
  void Update() override { ++n; }
};

struct Sleeper : Component {
  Routine Loop(float delay) {
    co_await WaitForSeconds{delay};
    for (;;) co_await WaitForSeconds{10.f / 60.f};
  }
};
}  // namespace

static void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> v;
  for (int i = 0; i < 10000; ++i) v.push_back(std::make_unique<PlainCounter>());
  for (auto _ : state) {
    for (auto& p : v) p->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop);

// The same plain loop over objects laid out in memory as components are (each its own
// allocation among others of the same size), to tell layout costs from engine costs.
static void BM_PlainVirtualLoopScattered(benchmark::State& state) {
  struct Fat : PlainCounter {
    char payload[200];
  };
  std::vector<std::unique_ptr<Plain>> v;
  std::vector<std::unique_ptr<char[]>> spacers;
  for (int i = 0; i < 10000; ++i) {
    v.push_back(std::make_unique<Fat>());
    spacers.push_back(std::make_unique<char[]>(400));  // what a GameObject and Transform take
  }
  for (auto _ : state) {
    for (auto& p : v) p->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoopScattered);

// Whole frames of the engine with 10,000 updating components (and nothing else).
static void BM_Frame10kUpdates(benchmark::State& state) {
  engine::testing::Harness h;
  for (int i = 0; i < 10000; ++i) GameObject::Create("c")->AddComponent<Counter>();
  h.Step();
  for (auto _ : state) Engine::RunFrame();
}
BENCHMARK(BM_Frame10kUpdates);

// Whole frames with 10,000 suspended timed routines of which about 1,000 resume each frame.
static void BM_Frame10kRoutines1kResume(benchmark::State& state) {
  engine::testing::Harness h;
  GameObject* go = GameObject::Create("sleepers");
  auto* s = go->AddComponent<Sleeper>();
  for (int i = 0; i < 10000; ++i) s->StartRoutine(s->Loop(float(i % 10) / 60.f + 0.001f));
  h.Step(12);
  for (auto _ : state) Engine::RunFrame();
}
BENCHMARK(BM_Frame10kRoutines1kResume);

// An empty frame: the fixed cost of the frame function.
static void BM_EmptyFrame(benchmark::State& state) {
  engine::testing::Harness h;
  for (auto _ : state) Engine::RunFrame();
}
BENCHMARK(BM_EmptyFrame);

BENCHMARK_MAIN();
