#pragma once
// The sprite-sheet description ("TextureAtlas" XML): the sheet image's file name and, in frame
// order, each frame's rectangle (top-left corner, y growing downwards). Filled by the engine's
// one sheet reader (engine/anim/sprite_sheet_xml.h), whose rules it keeps: an absent number
// reads as 0, an absent string as none.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/sprite_sheet.h"

namespace pugi {
class xml_document;
}

namespace Gloamreel {

struct SubTextureXml {
  std::optional<std::string> name;
  int x = 0, y = 0, width = 0, height = 0;
  int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

struct TextureAtlasXml {
  std::optional<std::string> imagePath;
  std::vector<SubTextureXml> frame;

  // Throws std::runtime_error when the root element is not "TextureAtlas", a number is not a
  // whole number of pixels or a size is negative.
  static TextureAtlasXml FromXml(const pugi::xml_document& doc);

  // The same frames as the engine's sheet cuts them (an absent name or image path is "").
  engine::SpriteSheetData SheetData() const;
};

}  // namespace Gloamreel
