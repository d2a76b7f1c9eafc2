#pragma once
// A custom stage as its stage file holds it: the objects to build and five marker positions.
#include <optional>
#include <string>
#include <vector>

#include "core/exportable_vantry_character.h"  // SerializableVector2

namespace Gloamreel {

struct ExportableLevelObject {
  SerializableVector2 _position;
  SerializableVector2 _scale;
  int layer = 0;
  int defID = 0;
  bool hasAnimation = false;
  std::optional<std::string> imageName;
};

struct Level {
  std::string levelName = "Sus Stage";
  std::string stagePath;
  std::optional<std::vector<ExportableLevelObject>> levelObjects;
  SerializableVector2 bfPos, gfPos, enemyPos, enemyCamPos, bfCamPos;
};

}  // namespace Gloamreel
