#pragma once
// The engine: its clock, the frame function and the systems that hook into it.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/event.h"
#include "engine/time/clock.h"

namespace engine {

// The fixed places in a frame where the engine's systems run, in the order they run (see
// Engine::RunFrame). A system subscribes to its slot when it starts; the slot, never the
// moment it subscribed, decides when it runs, so no subsystem started later (a canvas switched
// on, an advert shown) can move in front of another.
enum class FrameSlot {
  // Step 1, after the input backend has read this frame's events:
  WindowSize,     // the renderer: the window's size, against which pointer positions are measured
  AudioPump,      // the audio device renders the time just passed; finished clip loads complete
  ScriptedInput,  // keys replayed from a timeline (headless song runs), before anything reads keys
  UIEvents,       // pointer and touch events reach the UI controls
  WorldPointer,   // the mouse reaches scene objects with a hit area, where no UI lies over them
  Adverts,        // an advert card on screen counts down and takes its key
  // Step 2, at each fixed step after FixedUpdate:
  TriggerContacts,
  // Step 6, after routines:
  Animators,  // animators and tweens advance
  UILayout,   // layout groups and control tints, over what the animators moved
  // Step 8:
  Draw,
  // Step 9, after end-of-frame routines:
  AudioCommit,  // what this frame started or stopped goes out to the mixer
  FrameEnd,     // watchers of the finished frame (a headless song run reads the play scene)
  Count
};

// The slot's name as the log and the frame function's comment give it ("ui events").
const char* FrameSlotName(FrameSlot slot);

struct EngineOptions {
  // > 0: a manual clock stepped by this many seconds each frame (headless runs and tests);
  // 0: the real clock.
  double fixedStep = 0;
  bool headless = false;
};

class Engine {
 public:
  static void Init(const EngineOptions& options);
  // Unloads every scene and forgets every system (the scene table stays).
  static void Shutdown();
  static bool initialized();
  static const EngineOptions& options();

  // Runs one frame; see engine.cpp for the order of its steps.
  static void RunFrame();

  // Runs `fn` at its slot of every frame until the subscription is cancelled or the engine
  // shuts down (which forgets every system). Several systems in one slot run in the order they
  // subscribed.
  static Subscription Subscribe(FrameSlot slot, std::function<void()> fn);

  // The manual clock of headless runs (nullptr when playing on the real clock).
  static ManualClock* manualClock();
  // Changes the step of the manual clock.
  static void SetFixedStep(double seconds);

  static void RequestQuit() { quit_ = true; }
  static bool quitRequested();

 private:
  static inline bool quit_ = false;
};

}  // namespace engine
