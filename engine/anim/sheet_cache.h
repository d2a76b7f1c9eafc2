#pragma once
// Sprite sheets kept loaded from one scene to the next: the sheets every song shares (the notes,
// the HUD, the singers every stage has) stay decoded and in the renderer between songs, while
// what only one stage shows goes with that stage. The cache is bounded by the decoded size of
// the images it keeps: past its budget, the sheets kept least recently are let go (they stay
// alive only while something else still holds them).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/sprite_sheet.h"

namespace engine {

class SheetCache {
 public:
  // Keeps `sheet` (or marks it kept most recently, when it is kept already).
  static void Keep(std::shared_ptr<SpriteSheet> sheet);
  // Whether a sheet loaded from `path` is kept (the path as SpriteSheet::Load was given it).
  static bool Holds(const std::string& path);
  // Decoded bytes (width x height x 4 of each image, once per image) the kept sheets take.
  static std::size_t bytesKept();
  static std::size_t budget();
  // A new budget, applied at once. The default: kDefaultBudget.
  static void SetBudget(std::size_t bytes);
  // Lets every kept sheet go.
  static void Clear();
  // The kept sheets, least recently kept first.
  static std::vector<std::shared_ptr<SpriteSheet>> Kept();

  static constexpr std::size_t kDefaultBudget = std::size_t(96) << 20;
};

}  // namespace engine
