#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float PropertyTrack::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  // First key after t; keys are few, but upper_bound keeps long tracks cheap too.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const std::pair<float, float>& k) { return v < k.first; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  if (constant || b.first <= a.first) return a.second;
  const float u = (t - a.first) / (b.first - a.first);
  return a.second + (b.second - a.second) * u;
}

double AnimationClip::ClipTime(double stateTime) const {
  if (stateTime <= 0) return 0;
  if (!loop) return std::min(stateTime, double(length));
  const double t = std::fmod(stateTime, double(length));
  // Summed frame times land a hair short of a whole round as often as past it.
  return (t < 0 || double(length) - t < 1e-6) ? 0 : t;
}

int AnimationClip::FrameAt(double clipTime) const {
  if (frames.empty()) return -1;
  // A hair of tolerance so that k/fps, summed from frame steps, lands on frame k.
  const double k = std::floor(clipTime * fps + 1e-4);
  if (k <= 0) return 0;
  return int(std::min(k, double(frames.size() - 1)));
}

}  // namespace engine
