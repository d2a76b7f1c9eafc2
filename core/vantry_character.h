#pragma once
// A custom character as the game holds it once loaded: its frames as sprites, grouped into the
// five animations, its two health-bar icons and the per-frame pivots of its record.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/exportable_vantry_character.h"
#include "engine/render/sprite.h"

namespace Gloamreel {

class VantryCharacter {
 public:
  std::string characterName;
  std::string xmlPath;
  std::shared_ptr<engine::Sprite> icons[2];  // [0] "icon.png", [1] "icon-ded.png"
  std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>> animations;
  ExportableVantryCharacter::Pivots piviots;
};

}  // namespace Gloamreel
