#pragma once
// Frame time, set by the frame function at the start of every frame.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds the last frame took, scaled by timeScale.
  static float deltaTime() { return deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  // Game seconds since the engine started (scaled).
  static double time() { return time_; }
  // Seconds on the engine clock since the engine started (not scaled).
  static double realtimeSinceStartup() { return realtime_; }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float s) { timeScale_ = s; }
  static std::int64_t frameCount() { return frameCount_; }
  static constexpr float fixedDeltaTime = 0.02f;

 private:
  friend class Engine;
  static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  static inline double time_ = 0, realtime_ = 0;
  static inline std::int64_t frameCount_ = 0;
};

}  // namespace engine
