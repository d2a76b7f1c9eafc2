#pragma once
// ModImages: pictures read from a mod (icons, week pictures, character sheets, stage images).
// A mod is outside content: its PNG header can claim any size, so every picture is checked
// against the limits below by its header before it is decoded, and refused with an error that
// names the file.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/image_header.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Gloamreel {

class ModImages {
 public:
  // The largest picture side, and the most frames a sprite sheet may have.
  static constexpr int kMaxSide = 8192;
  static constexpr std::size_t kMaxFrames = 4096;

  // The picture's header, checked: throws std::runtime_error naming the file when it is missing,
  // not a PNG or JPEG, or larger than kMaxSide on a side.
  static engine::ImageHeader Check(const std::string& path);
  // Decodes the picture after the check; throws std::runtime_error naming the file.
  static std::shared_ptr<engine::Texture> LoadTexture(const std::string& path);
  // The whole picture as one sprite: pivot at its bottom-left corner, 100 pixels per unit.
  static std::shared_ptr<engine::Sprite> LoadWholeSprite(const std::string& path);
};

}  // namespace Gloamreel
