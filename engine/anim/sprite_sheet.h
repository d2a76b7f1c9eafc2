#pragma once
// A sprite sheet: one image and a TextureAtlas XML file that cuts it into named frames.
//
//   <TextureAtlas imagePath="bf.png">
//     <SubTexture name="BF Sing Left0000" x="0" y="0" width="300" height="400"/>
//   </TextureAtlas>
//
// x, y is a frame's top-left corner with y counted down from the top of the image. Optional
// frameX, frameY, frameWidth, frameHeight describe a trimmed frame: the untrimmed frame starts at
// (frameX, frameY) relative to the stored rectangle (so they are usually <= 0).
// Sheets are shared: Load returns the same sheet for the same path while anyone holds it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/base/math.h"

namespace engine {

struct SpriteSheetFrame {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // top-left origin, y down
  bool trimmed = false;
  int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

// What the XML says, before any image is read.
struct SpriteSheetData {
  std::string imagePath;  // as written; empty when the attribute is missing
  std::vector<SpriteSheetFrame> frames;
};

class SpriteSheet {
 public:
  // Reads TextureAtlas XML. Throws std::runtime_error with a short reason on malformed input
  // (not XML, no TextureAtlas root, a SubTexture without a name, a missing, non-numeric or
  // out-of-range number, a negative size).
  static SpriteSheetData Parse(std::string_view xml);

  // Loads the XML at `path` (a file path, not resolved against the asset root) and its image,
  // which must lie inside the XML's folder. On failure: nullptr and one error in the log naming
  // the file and the reason. Cached by path while the sheet is in use.
  static std::shared_ptr<SpriteSheet> Load(const std::string& path);
  // As Load, but throws std::runtime_error (message names the file) instead of logging.
  static std::shared_ptr<SpriteSheet> LoadOrThrow(const std::string& path);

  // A sheet from parsed data and an image already in memory (editors, tests). Throws
  // std::runtime_error when a frame lies outside the image.
  static std::shared_ptr<SpriteSheet> FromData(SpriteSheetData data, std::shared_ptr<Texture> texture,
                                               std::string path = {});

  const std::string& path() const { return path_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const std::vector<SpriteSheetFrame>& frames() const { return frames_; }
  // The first frame of that name, or nullptr.
  const SpriteSheetFrame* Find(std::string_view name) const;
  // Frames named `prefix` followed by one or more digits, in sheet order.
  std::vector<const SpriteSheetFrame*> FramesWithPrefix(std::string_view prefix) const;

  // The frame as a sprite, shown upright. `pivot` is normalised over the untrimmed frame
  // (0.5, 0 = middle of its bottom edge). Sprites are shared per frame, pivot and scale.
  std::shared_ptr<Sprite> GetSprite(const SpriteSheetFrame& frame, Vector2 pivot = {0.5f, 0.f},
                                    float pixelsPerUnit = 100.f) const;

 private:
  std::string path_;
  std::shared_ptr<Texture> texture_;
  std::vector<SpriteSheetFrame> frames_;
  std::unordered_map<std::string, std::size_t> byName_;
  mutable std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
