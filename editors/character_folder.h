#pragma once
// CharacterFolder: what the character editor writes into a character folder so that the mod
// loader reads it back (a mod's M/"Characters"/C): "character.dat" (the record, MS-NRBF),
// "character.xml" (the sheet description, naming the copied image), the sheet image under its
// own file name, "icon.png" and "icon-ded.png". It also makes the two icons from a frame when
// the modder picked none.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/exportable_vantry_character.h"
#include "core/vantry_character.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Gloamreel {

class CharacterFolder {
 public:
  // Where a registered character's files come from. An icon is either a picture file, or
  // pixels the editor made (square, RGBA, rows top down).
  struct Icon {
    std::string file;
    std::vector<std::uint8_t> pixels;
    int size = 0;
  };
  struct Sources {
    std::string sheetFile;  // the sheet description
    std::string imageFile;  // the sheet image
    Icon icons[2];          // [0] "icon.png", [1] "icon-ded.png"
  };

  // The largest side of an icon made from a frame, in pixels (the stock icons' size).
  static constexpr int kIconSize = 150;

  // An icon made from a frame: a square at the top of what the frame draws (where a
  // character's head is), scaled down to at most kIconSize; `defeated` greys and darkens it.
  // Empty for a frame without pixels.
  static Icon IconFromFrame(const engine::Sprite& frame, bool defeated);
  // The icon as a sprite: the whole picture, pivot at its bottom-left corner, 100 pixels per
  // unit (as the mod loader makes icons). Throws std::runtime_error naming the file.
  static std::shared_ptr<engine::Sprite> IconSprite(const Icon& icon);

  // The record of a character: its name, xmlPath, the frame names of its five animations in
  // frame order, and its pivots.
  static ExportableVantryCharacter Record(const VantryCharacter& character);

  // Writes the five files into `folder` (which must exist), each atomically, "character.dat"
  // last. Returns what could not be written, one line per file ("icon.png: ..."); empty when
  // everything was.
  static std::vector<std::string> Write(const std::string& folder, const VantryCharacter& character,
                                        const Sources& sources);
};

}  // namespace Gloamreel
