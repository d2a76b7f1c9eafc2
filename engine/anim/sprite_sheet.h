#pragma once
// A sprite sheet: one image and a TextureAtlas XML file that cuts it into named frames (the
// format and its reader: sprite_sheet_xml.h).
//
//   <TextureAtlas imagePath="bf.png">
//     <SubTexture name="BF Sing Left0000" x="0" y="0" width="300" height="400"/>
//   </TextureAtlas>
//
// How a sheet is read and cut depends on where it comes from, which the caller says with
// SheetRules. Sheets are shared: Load returns the same sheet for the same path and rules while
// anyone holds it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/sprite_sheet_xml.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/base/math.h"

namespace engine {

enum class SheetRules {
  // The game's own generated sheets, stored trimmed. Every frame must carry a name, x, y,
  // width and height (a fault of the art generator shows at once). A frame with any of frameX,
  // frameY, frameWidth, frameHeight is trimmed: its stored part lies (-frameX, -frameY) pixels
  // into a whole frame of frameWidth by frameHeight (an absent one is the stored size), its
  // pivot is placed on the whole frame and its sprite carries the cut margins, so it draws
  // exactly where the whole frame would. A sheet without imagePath uses the XML's own name with
  // ".png".
  BuiltIn,
  // Mod and editor sheets, as the format has it: an absent number reads as 0 and an absent
  // name as empty; the image is the one imagePath names. Each frame is cut from its rectangle
  // alone, upright, with its pivot at the middle of its bottom edge and 100 pixels per unit;
  // the trim fields are read but not used.
  Mod,
};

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
  // (not XML, no TextureAtlas root, a number that is not a whole number of pixels, a negative
  // size; for built-in sheets also a SubTexture without a name, x, y, width or height).
  static SpriteSheetData Parse(std::string_view xml, SheetRules rules = SheetRules::BuiltIn);
  // The frames of what the reader gave, by the rules (the same checks as Parse).
  static SpriteSheetData FromXml(const SpriteSheetXml& xml, SheetRules rules);

  // Loads the XML at `path` (a file path, not resolved against the asset root) and its image,
  // which must lie inside the XML's folder. On failure: nullptr and one error in the log naming
  // the file and the reason. Cached by path while the sheet is in use.
  static std::shared_ptr<SpriteSheet> Load(const std::string& path, SheetRules rules = SheetRules::BuiltIn);
  // As Load, but throws std::runtime_error (message names the file) instead of logging.
  static std::shared_ptr<SpriteSheet> LoadOrThrow(const std::string& path, SheetRules rules = SheetRules::BuiltIn);

  // A sheet from parsed data and an image already in memory (editors, tests). Throws
  // std::runtime_error when a frame lies outside the image.
  static std::shared_ptr<SpriteSheet> FromData(SpriteSheetData data, std::shared_ptr<Texture> texture,
                                               std::string path = {}, SheetRules rules = SheetRules::BuiltIn);

  const std::string& path() const { return path_; }
  SheetRules rules() const { return rules_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const std::vector<SpriteSheetFrame>& frames() const { return frames_; }
  // The first frame of that name, or nullptr.
  const SpriteSheetFrame* Find(std::string_view name) const;
  // Frames named `prefix` followed by one or more digits, in sheet order.
  std::vector<const SpriteSheetFrame*> FramesWithPrefix(std::string_view prefix) const;

  // The frame as a sprite, shown upright. `pivot` is normalised over the untrimmed frame of a
  // trimmed built-in frame, else over the stored rectangle (0.5, 0 = middle of its bottom
  // edge). Sprites are shared per frame, pivot and scale. A blank frame (no width or height)
  // gives nullptr.
  std::shared_ptr<Sprite> GetSprite(const SpriteSheetFrame& frame, Vector2 pivot = {0.5f, 0.f},
                                    float pixelsPerUnit = 100.f) const;
  // Every frame in sheet order, cut as the sheet's rules say (nullptr for a blank frame).
  std::vector<std::shared_ptr<Sprite>> CutFrames() const;

 private:
  std::string path_;
  SheetRules rules_ = SheetRules::BuiltIn;
  std::shared_ptr<Texture> texture_;
  std::vector<SpriteSheetFrame> frames_;
  std::unordered_map<std::string, std::size_t> byName_;
  mutable std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
