#pragma once
// FrameAnimations: how the frames of a sprite sheet group into animations by their names. A
// frame's base name is its name without its trailing digits ("idle0003" -> "idle"); walking
// the frames in sheet order, a new animation starts wherever the base name differs from the
// previous frame's (case-sensitive), so a base name that comes back after another makes a
// further animation.
//
// This is the one grouping rule of the game: stage objects (RuntimeLevelObject), the stage
// editor's objects and the character editor's sheets all use it.
//
//   FrameAnimations g = FrameAnimations::Order({"idle0000", "idle0001", "hey0000"});
//   g.names;        // {"idle", "hey"}
//   g.runs[1];      // {first 2, count 1}
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace Gloamreel {

struct FrameAnimations {
  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;
  struct Run {
    std::size_t first = 0;  // index of the run's first frame in the sheet
    std::size_t count = 0;  // frames in the run
  };
  std::vector<std::string> names;  // the base name of each run, in sheet order
  std::vector<Run> runs;

  std::size_t size() const { return runs.size(); }
  // The most frames any run has (0 without runs).
  std::size_t LongestRun() const;
  // The frames of run `k` taken from `frames` (a sheet's frames in sheet order).
  template <class T>
  std::vector<T> Frames(std::size_t k, const std::vector<T>& frames) const {
    if (k >= runs.size()) return {};
    const Run& r = runs[k];
    return std::vector<T>(frames.begin() + std::ptrdiff_t(r.first), frames.begin() + std::ptrdiff_t(r.first + r.count));
  }
  // The first run with this base name, or -1.
  int Find(std::string_view name) const;

  // What an animated object keeps of a grouped sheet, `frames` being its frames in sheet order:
  // how many frames each run has; the grid, a row per run as long as the longest run (the
  // shorter rows end in nulls); and each run's frames under its base name (a base name that
  // comes back keeps its first run).
  std::vector<int> Counts() const;
  std::vector<Sprites> Grid(const Sprites& frames) const;
  std::map<std::string, Sprites> ByName(const Sprites& frames) const;

  static std::string BaseName(std::string_view frameName);
  static FrameAnimations Order(const std::vector<std::string>& frameNames);
  // By the sprites' names (a missing sprite counts as a frame with an empty name).
  static FrameAnimations Order(const Sprites& frames);
  // By `frameNames` when it names every frame, else by the sprites' names.
  static FrameAnimations Order(const Sprites& frames, const std::vector<std::string>& frameNames);
};

}  // namespace Gloamreel
