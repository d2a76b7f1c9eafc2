#include "mods/frame_animations.h"

#include <algorithm>

namespace Gloamreel {

std::string FrameAnimations::BaseName(std::string_view frameName) {
  std::size_t end = frameName.size();
  while (end > 0 && frameName[end - 1] >= '0' && frameName[end - 1] <= '9') --end;
  return std::string(frameName.substr(0, end));
}

FrameAnimations FrameAnimations::Order(const std::vector<std::string>& frameNames) {
  FrameAnimations g;
  for (std::size_t i = 0; i < frameNames.size(); ++i) {
    std::string base = BaseName(frameNames[i]);
    if (g.names.empty() || base != g.names.back()) {
      g.names.push_back(std::move(base));
      g.runs.push_back({i, 0});
    }
    ++g.runs.back().count;
  }
  return g;
}

FrameAnimations FrameAnimations::Order(const std::vector<std::shared_ptr<engine::Sprite>>& frames) {
  std::vector<std::string> names;
  names.reserve(frames.size());
  for (const auto& f : frames) names.push_back(f ? f->name() : std::string());
  return Order(names);
}

std::size_t FrameAnimations::LongestRun() const {
  std::size_t longest = 0;
  for (const Run& r : runs) longest = std::max(longest, r.count);
  return longest;
}

int FrameAnimations::Find(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return int(i);
  return -1;
}

}  // namespace Gloamreel
