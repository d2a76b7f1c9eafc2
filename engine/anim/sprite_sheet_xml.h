#pragma once
// SpriteSheetXml: the one reader of sprite-sheet XML, the texture-atlas layout of the Starling
// framework. Every sheet the game reads (built-in art, mods, the editors) goes through it.
//
//   <TextureAtlas imagePath="bf.png">
//     <SubTexture name="BF Sing Left0000" x="0" y="0" width="300" height="400"
//                 frameX="-4" frameY="-2" frameWidth="310" frameHeight="404"/>
//   </TextureAtlas>
//
// The format's rules: the root element must be "TextureAtlas"; element and attribute names are
// case-sensitive; elements and attributes not listed are ignored; an absent number reads as 0
// and an absent string as none. x, y is a frame's top-left corner with y counted down from the
// top of the image; frameX, frameY, frameWidth, frameHeight describe a trimmed frame (the
// untrimmed frame starts at (frameX, frameY) relative to the stored rectangle).
//
// Numbers are whole pixels, written in decimal with an optional sign ("12.0" is taken as 12,
// as some exporters write it); anything else, a number beyond 2^24 or a negative width or
// height is refused. The record keeps what the file says; how its frames become sprites is up
// to the caller (SpriteSheet and its SheetRules).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace engine {

struct SpriteSheetXmlFrame {
  // Which numbers the file gave (bits of `given`).
  enum Attribute : std::uint8_t {
    kX = 1, kY = 2, kWidth = 4, kHeight = 8, kFrameX = 16, kFrameY = 32, kFrameWidth = 64, kFrameHeight = 128,
    kRectangle = kX | kY | kWidth | kHeight,
    kTrim = kFrameX | kFrameY | kFrameWidth | kFrameHeight,
  };

  std::optional<std::string> name;
  int x = 0, y = 0, width = 0, height = 0;
  int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
  std::uint8_t given = 0;

  bool Has(std::uint8_t attributes) const { return (given & attributes) == attributes; }
  bool HasAny(std::uint8_t attributes) const { return (given & attributes) != 0; }
};

struct SpriteSheetXml {
  std::optional<std::string> imagePath;
  std::vector<SpriteSheetXmlFrame> frames;  // in file order

  // Read XML text or a parsed document. Throw std::runtime_error with a short reason naming
  // the frame and the attribute at fault.
  static SpriteSheetXml Parse(std::string_view xml);
  static SpriteSheetXml Read(const pugi::xml_document& doc);
};

}  // namespace engine
