#pragma once
// The engine: its clock, the frame function and the systems that hook into it.
#include <functional>
#include <memory>
#include <string>

#include "engine/time/clock.h"

namespace engine {

// Steps of a frame at which a system (drawing, audio, animators...) can run.
enum class FrameStage {
  Input,       // after input events were read
  Fixed,       // each fixed step (0.02 s), after FixedUpdate: trigger contacts
  Animate,     // after routines: animators and tweens advance
  Draw,        // drawing
  EndOfFrame,  // after end-of-frame routines (screenshots, audio clock sync)
  Count
};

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

  // Systems run at their stage in the order added. Returns an id for RemoveSystem.
  static int AddSystem(FrameStage stage, std::string name, std::function<void()> fn);
  static void RemoveSystem(int id);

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
