#include "engine/engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iterator>
#include <vector>

#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// In FrameSlot's order.
constexpr const char* kSlotNames[] = {
    "window size", "audio", "scripted input", "ui events", "world pointer", "adverts",  // step 1
    "trigger contacts",                                                 // step 2
    "animators and tweens", "ui layout",                                // step 6
    "renderer",                                                         // step 8
    "audio commit", "frame end",                                        // step 9
};
static_assert(std::size(kSlotNames) == std::size_t(FrameSlot::Count));

struct Slots {
  std::vector<std::unique_ptr<Event<>>> events;
  Slots() {
    for (std::size_t i = 0; i < std::size_t(FrameSlot::Count); ++i)
      events.push_back(std::make_unique<Event<>>(std::string("the frame step \"") + kSlotNames[i] + "\""));
  }
};

struct EngineState {
  bool initialized = false;
  EngineOptions options;
  std::unique_ptr<ManualClock> manual;
  Slots slots;
  std::int64_t lastFrameNs = 0;
  std::int64_t startNs = 0;
  double fixedAccumulator = 0;
};
EngineState& E() {
  static EngineState e;
  return e;
}

void Run(FrameSlot slot) { E().slots.events[std::size_t(slot)]->Invoke(); }

}  // namespace

void Engine::Init(const EngineOptions& options) {
  auto& e = E();
  e.options = options;
#if defined(__GLIBC__)
  // Big blocks (decoded images, audio, the GL driver's texture storage) come from their own
  // mappings and go back to the system when freed. By default glibc raises that threshold to the
  // size of each big block freed, so a sheet decoded and let go after its upload left its pages
  // in the heap and the next ones piled up beside them: a song held a hundred megabytes more
  // than it used.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
  for (auto& slot : e.slots.events) slot->Clear();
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

const char* FrameSlotName(FrameSlot slot) {
  const auto i = std::size_t(slot);
  return i < std::size(kSlotNames) ? kSlotNames[i] : "?";
}

Subscription Engine::Subscribe(FrameSlot slot, std::function<void()> fn) {
  return E().slots.events.at(std::size_t(slot))->Subscribe(std::move(fn));
}

// One frame. The order of the steps matters and tests rely on it. The engine's systems run at
// fixed slots (FrameSlot), named here in brackets; the order inside a step is the slots' order,
// whatever started first.
//  0. The clock moves on (a fixed step in headless runs) and Time is updated, so the whole
//     frame sees one consistent time.
//  1. Input: the backend reads this frame's events, so that every component sees the same key
//     states; then [window size] (positions are measured against what is drawn), [audio] (the
//     device renders the time just passed, so playback times are current), [scripted input]
//     (replayed keys, before anything reads keys), [ui events] (pointer events reach the UI
//     controls), [world pointer] (the mouse reaches scene objects, once the UI has had its say
//     about what lies under it) and [adverts].
//  2. Fixed steps catch up with game time (0.02 s each): FixedUpdate, then [trigger contacts],
//     before anything reacts to them in Update.
//  3. Start runs for components that have not started, so Update never meets an unstarted one.
//  4. Update runs on every live component, in creation order.
//  5. Routines whose wait is over resume, after Update as the game logic expects.
//  6. [animators and tweens] advance, after logic has chosen their states this frame; then
//     [ui layout] places and tints the controls over what they moved.
//  7. LateUpdate: cameras follow what has moved.
//  8. [renderer]: drawing shows the settled frame.
//  9. End-of-frame routines resume (they see what was drawn), then [audio commit] (what this
//     frame started or stopped reaches the mixer) and [frame end] (watchers of the frame).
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
  Run(FrameSlot::WindowSize);
  Run(FrameSlot::AudioPump);
  Run(FrameSlot::ScriptedInput);
  Run(FrameSlot::UIEvents);
  Run(FrameSlot::WorldPointer);
  Run(FrameSlot::Adverts);

  // 2. Fixed steps.
  e.fixedAccumulator += dt * Time::timeScale_;
  int fixedSteps = 0;
  while (e.fixedAccumulator + 1e-9 >= Time::fixedDeltaTime && fixedSteps < 8) {
    e.fixedAccumulator -= Time::fixedDeltaTime;
    ++fixedSteps;
    world.RunFixedUpdates();
    Run(FrameSlot::TriggerContacts);
  }
  if (fixedSteps == 8) e.fixedAccumulator = 0;

  // 3-5. Start, Update, routines.
  world.RunStarts();
  world.RunUpdates();
  world.routines().RunDue(false);

  // 6-8. Animate and lay out, LateUpdate, draw.
  Run(FrameSlot::Animators);
  Run(FrameSlot::UILayout);
  world.RunLateUpdates();
  Run(FrameSlot::Draw);

  // 9. End of frame.
  world.routines().RunDue(true);
  Run(FrameSlot::AudioCommit);
  Run(FrameSlot::FrameEnd);

  // 10-11. Removals, scene change, settings.
  world.FlushDestroyed();
  SceneManager::ApplyPending();
  Settings::SaveIfChanged();
}

}  // namespace engine
