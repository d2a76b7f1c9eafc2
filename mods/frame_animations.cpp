/*
 * Turns frame names into runs of consecutive frames, each kept as a start and a count beside its
 * base name. Order does the grouping; the other methods read it and cut a caller's frame list at
 * the stored positions. The list given to Grid or ByName must therefore be the sheet that was
 * grouped, in the same order.
 */
#include "mods/frame_animations.h"

#include <algorithm>

namespace Gloamreel {

std::string FrameAnimations::BaseName(std::string_view frameName) {
  // Only trailing digits go: "hey2_10" gives "hey2_", and a name made of digits alone gives "".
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
      // The count starts at 0 because the increment below also counts the frame that opens the
      // run. Frames idle0, idle1, hey0, idle2 give {0, 2}, {2, 1}, {3, 1}.
      g.runs.push_back({i, 0});
    }
    ++g.runs.back().count;
  }
  return g;
}

FrameAnimations FrameAnimations::Order(const Sprites& frames) {
  std::vector<std::string> names;
  names.reserve(frames.size());
  for (const auto& f : frames) names.push_back(f ? f->name() : std::string());
  return Order(names);
}

FrameAnimations FrameAnimations::Order(const Sprites& frames, const std::vector<std::string>& frameNames) {
  return frameNames.size() == frames.size() ? Order(frameNames) : Order(frames);
}

std::size_t FrameAnimations::LongestRun() const {
  std::size_t longest = 0;
  for (const Run& r : runs) longest = std::max(longest, r.count);
  return longest;
}

std::vector<int> FrameAnimations::Counts() const {
  std::vector<int> counts;
  counts.reserve(runs.size());
  for (const Run& r : runs) counts.push_back(int(r.count));
  return counts;
}

std::vector<FrameAnimations::Sprites> FrameAnimations::Grid(const Sprites& frames) const {
  std::vector<Sprites> grid(runs.size(), Sprites(LongestRun()));
  for (std::size_t k = 0; k < runs.size(); ++k)
    for (std::size_t c = 0; c < runs[k].count; ++c) grid[k][c] = frames[runs[k].first + c];
  return grid;
}

std::map<std::string, FrameAnimations::Sprites> FrameAnimations::ByName(const Sprites& frames) const {
  std::map<std::string, Sprites> byName;
  // emplace leaves an existing key alone, which is what keeps the first run of a repeated name.
  for (std::size_t k = 0; k < runs.size(); ++k) byName.emplace(names[k], Frames(k, frames));
  return byName;
}

int FrameAnimations::Find(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return int(i);
  return -1;
}

}  // namespace Gloamreel
