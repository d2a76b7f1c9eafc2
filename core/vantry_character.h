#pragma once
// A custom character as the game holds it once loaded: its frames as sprites, grouped into the
// five animations, its two health-bar icons and the per-frame pivots of its record.
//
// LoadAnimations reads a character folder: "character.xml" (the sprite sheet), the sheet
// image it names, "icon.png" and "icon-ded.png". Frames are cut from the one sheet texture in
// sheet order (upright, pivot at the middle of the bottom edge, 100 pixels per unit). The mod
// scan asks for the frames when first used: it reads the XML and the image's header (so a
// broken character is found at once) and decodes the sheet only when the character first
// plays, so fifty mods with big sheets cost neither the time nor the memory of fifty decodes.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/exportable_vantry_character.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/render/sprite.h"

namespace Gloamreel {

class VantryCharacter {
 public:
  // The animations a character has, in the order they are built.
  static constexpr const char* kAnimationNames[5] = {"idle", "Sing Left", "Sing Down", "Sing Up", "Sing Right"};
  // The longest animation a character may have, in frames.
  static constexpr std::size_t kMaxAnimationFrames = 4096;

  std::string characterName;
  std::string xmlPath;
  std::shared_ptr<engine::Sprite> icons[2];  // [0] "icon.png", [1] "icon-ded.png"
  std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>> animations;
  ExportableVantryCharacter::Pivots piviots;

  enum class Frames { Now, WhenFirstUsed };

  // Fills the character from the record and the folder `filePath`. Throws std::runtime_error
  // naming the file at fault: "character.xml" missing or unreadable ("Exception importing xml
  // file: " is logged first), a sheet image outside the folder, missing, not a picture or
  // over the size limits, more than ModImages::kMaxFrames frames or a frame outside the image,
  // a missing or broken icon, or one of the five animations absent from the record while the
  // sheet has frames. With Frames::WhenFirstUsed the sheet is checked by its header and
  // decoded by LoadFrames; `animations` stays empty until then.
  void LoadAnimations(const ExportableVantryCharacter& loadedThing, const std::string& filePath,
                      Frames frames = Frames::Now);
  // Decodes the sheet and fills `animations` if that is still to do. False when the sheet could
  // not be decoded (logged once, naming the file; the character then has no frames).
  bool LoadFrames();
  // The sheet waits to be decoded.
  bool framesPending() const { return pending_.has_value(); }

 private:
  struct PendingFrames {
    std::string xmlFile, imageFile;
    engine::SpriteSheetData sheet;
    // Per animation name, the sheet frames it shows, in play order.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> picks;
  };
  void Cut(const PendingFrames& p, const std::shared_ptr<engine::Texture>& texture);
  std::optional<PendingFrames> pending_;
  bool failed_ = false;
};

}  // namespace Gloamreel
