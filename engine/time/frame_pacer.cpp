#include "engine/time/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {
namespace {
std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FramePacer::FramePacer()
    : FramePacer(SteadyNs, [](std::int64_t ns) { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); }) {}

FramePacer::FramePacer(std::function<std::int64_t()> nowNs, std::function<void(std::int64_t)> sleepNs)
    : now_(std::move(nowNs)), sleep_(std::move(sleepNs)) {}

void FramePacer::Configure(bool vsync, double capFps, double refreshHz) {
  refresh_ = refreshHz > 0 ? refreshHz : 60;
  const double cap = capFps > 0 ? capFps : refresh_;
  if (vsync != vsync_ || cap != cap_) {
    next_ = 0;
    spans_.clear();
    vsyncWorks_ = true;  // measured again
  }
  vsync_ = vsync;
  cap_ = cap;
}

void FramePacer::FrameDone() {
  const std::int64_t now = now_();
  if (last_ > 0 && vsync_) {
    // A frame's own span from the end of the last wait: with working vsync it lasts a display
    // period (the present waited for the screen).
    spans_.push_back(double(now - last_));
    const std::size_t window = std::size_t(std::max(8.0, refresh_ / 2));
    if (spans_.size() > window) spans_.erase(spans_.begin(), spans_.begin() + std::ptrdiff_t(spans_.size() - window));
    if (spans_.size() == window) {
      std::vector<double> sorted = spans_;
      std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(window / 2), sorted.end());
      vsyncWorks_ = sorted[window / 2] >= 0.8e9 / refresh_;
    }
  }
  if (capping()) {
    const std::int64_t period = std::int64_t(1e9 / cap_);
    if (next_ == 0) next_ = now;  // the first paced frame is on time
    next_ += period;              // when the next frame is due
    if (next_ < now - period) next_ = now;  // a frame or more late (a stall): on from now, no catching up
    if (next_ > now) sleep_(next_ - now);
  } else {
    next_ = 0;
  }
  last_ = now_();
}

}  // namespace engine
