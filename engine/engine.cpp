#include "engine/engine.h"

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace engine {
namespace {
struct System {
  int id;
  FrameStage stage;
  std::string name;
  std::function<void()> fn;
};
struct EngineState {
  bool initialized = false;
  EngineOptions options;
  std::unique_ptr<ManualClock> manual;
  std::vector<System> systems;
  int nextId = 1;
  std::int64_t lastFrameNs = 0;
  std::int64_t startNs = 0;
  double fixedAccumulator = 0;
};
EngineState& E() {
  static EngineState e;
  return e;
}

void RunSystems(FrameStage stage) {
  // Copy: a system may add or remove systems.
  std::vector<System> list;
  for (auto& s : E().systems)
    if (s.stage == stage) list.push_back(s);
  for (auto& s : list) {
    try {
      s.fn();
    } catch (const std::exception& ex) {
      Log::Error("Exception in engine system \"" + s.name + "\": " + ex.what());
    }
  }
}
}  // namespace

void Engine::Init(const EngineOptions& options) {
  auto& e = E();
  e.options = options;
  if (options.fixedStep > 0) {
    e.manual = std::make_unique<ManualClock>();
    Clock::SetEngine(e.manual.get());
  } else {
    e.manual.reset();
    Clock::SetEngine(nullptr);
  }
  e.startNs = Clock::Engine().NowNanoseconds();
  e.lastFrameNs = e.startNs;
  e.fixedAccumulator = 0;
  Time::time_ = Time::realtime_ = 0;
  Time::deltaTime_ = Time::unscaledDeltaTime_ = 0;
  Time::frameCount_ = 0;
  Time::timeScale_ = 1;
  quit_ = false;
  e.initialized = true;
}

void Engine::Shutdown() {
  auto& e = E();
  SceneManager::UnloadAll();
  World::Get().Reset();
  e.systems.clear();
  Settings::SaveIfChanged();
  Clock::SetEngine(nullptr);
  e.manual.reset();
  e.initialized = false;
}

bool Engine::initialized() { return E().initialized; }
const EngineOptions& Engine::options() { return E().options; }
ManualClock* Engine::manualClock() { return E().manual.get(); }
void Engine::SetFixedStep(double s) { if (s > 0) E().options.fixedStep = s; }
bool Engine::quitRequested() { return quit_ || Input::quitRequested(); }

int Engine::AddSystem(FrameStage stage, std::string name, std::function<void()> fn) {
  auto& e = E();
  e.systems.push_back({e.nextId, stage, std::move(name), std::move(fn)});
  return e.nextId++;
}
void Engine::RemoveSystem(int id) {
  std::erase_if(E().systems, [id](const System& s) { return s.id == id; });
}

// One frame. The order of the steps matters and tests rely on it:
//  0. The clock moves on (a fixed step in headless runs) and Time is updated, so the whole
//     frame sees one consistent time.
//  1. Input events are read, so that every component this frame sees the same key states.
//  2. Fixed steps catch up with game time (0.02 s each): FixedUpdate, then trigger contacts,
//     before anything reacts to them in Update.
//  3. Start runs for components that have not started, so Update never meets an unstarted one.
//  4. Update runs on every live component, in creation order.
//  5. Routines whose wait is over resume, after Update as the game logic expects.
//  6. Animators and tweens advance, after logic has chosen their states this frame.
//  7. LateUpdate: cameras follow what has moved.
//  8. Drawing shows the settled frame.
//  9. End-of-frame routines resume (they see what was drawn), then end-of-frame systems run.
// 10. Objects asked to be destroyed are removed; Ref<T> to them now reads null.
// 11. A requested scene change is applied last, so nothing of the old scene runs after it;
//     settings changed this frame are saved.
void Engine::RunFrame() {
  auto& e = E();
  World& world = World::Get();

  // 0. Time.
  if (e.manual) e.manual->AdvanceSeconds(e.options.fixedStep);
  const std::int64_t now = Clock::Engine().NowNanoseconds();
  double dt = double(now - e.lastFrameNs) * 1e-9;
  e.lastFrameNs = now;
  if (dt > 0.25) dt = 0.25;  // a stall (debugger, window drag) must not jump the game
  Time::unscaledDeltaTime_ = float(dt);
  Time::deltaTime_ = float(dt * Time::timeScale_);
  Time::time_ += dt * Time::timeScale_;
  Time::realtime_ = double(now - e.startNs) * 1e-9;
  ++Time::frameCount_;

  // 1. Input.
  Input::Poll(Time::realtime_);
  RunSystems(FrameStage::Input);

  // 2. Fixed steps.
  e.fixedAccumulator += dt * Time::timeScale_;
  int fixedSteps = 0;
  while (e.fixedAccumulator + 1e-9 >= Time::fixedDeltaTime && fixedSteps < 8) {
    e.fixedAccumulator -= Time::fixedDeltaTime;
    ++fixedSteps;
    world.RunFixedUpdates();
    RunSystems(FrameStage::Fixed);
  }
  if (fixedSteps == 8) e.fixedAccumulator = 0;

  // 3-5. Start, Update, routines.
  world.RunStarts();
  world.RunUpdates();
  world.routines().RunDue(false);

  // 6-8. Animate, LateUpdate, draw.
  RunSystems(FrameStage::Animate);
  world.RunLateUpdates();
  RunSystems(FrameStage::Draw);

  // 9. End of frame.
  world.routines().RunDue(true);
  RunSystems(FrameStage::EndOfFrame);

  // 10-11. Removals, scene change, settings.
  world.FlushDestroyed();
  SceneManager::ApplyPending();
  Settings::SaveIfChanged();
}

}  // namespace engine
