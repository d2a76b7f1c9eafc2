#pragma once
// FramePacer: keeps a game on the real clock to its frame rate. With vsync the display paces the
// frames (each present waits for the screen); without it, or where vsync does nothing (software
// renderers, virtual displays have no vertical blank), the pacer waits after each frame until
// the next one is due, so the game neither spins a core at thousands of frames a second nor
// judges anything by its frame rate (presses carry their own times).
//
// Whether vsync works is measured, not assumed: while it is asked for, frames that take clearly
// less than a display period from one to the next (over the last half second) mean it does not,
// and the cap applies.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class FramePacer {
 public:
  // The steady clock and a real sleep; tests give a clock and a sleep of their own.
  FramePacer();
  FramePacer(std::function<std::int64_t()> nowNs, std::function<void(std::int64_t)> sleepNs);

  // vsync: the renderer was asked to wait for the display. capFps: frames a second when it does
  // not (0 or less: the display's rate). refreshHz: the display's rate (0 or less: unknown, 60).
  void Configure(bool vsync, double capFps, double refreshHz);
  // After every frame (its present included): waits until the next frame is due, when capping.
  void FrameDone();

  // Capping now: vsync off, or asked for and found to do nothing.
  bool capping() const { return !vsync_ || !vsyncWorks_; }
  bool vsyncWorks() const { return vsync_ && vsyncWorks_; }
  double capFps() const { return cap_; }

 private:
  std::function<std::int64_t()> now_;
  std::function<void(std::int64_t)> sleep_;
  bool vsync_ = true;
  bool vsyncWorks_ = true;  // until measured otherwise
  double cap_ = 60, refresh_ = 60;
  std::int64_t next_ = 0;   // when the next frame is due (steady clock ns), 0: not yet paced
  std::int64_t last_ = 0;   // the end of the last frame's wait
  std::vector<double> spans_;  // the last frames' own durations (ns), waits excluded
};

}  // namespace engine
