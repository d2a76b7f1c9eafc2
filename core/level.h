#pragma once
// A custom stage as its stage file "stage.json" holds it: the objects to build and five marker
// positions (the player character, the girlfriend, the opponent and the two camera anchors).
// The stage editor writes the file, the mod loader reads it, the stage loader
// (mods/stage_loader.h) builds it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exportable_vantry_character.h"  // SerializableVector2

namespace Gloamreel {

struct ExportableLevelObject {
  SerializableVector2 _position;
  SerializableVector2 _scale;
  int layer = 0;        // drawing order: higher in front
  int defID = 0;        // the default animation's number
  bool hasAnimation = false;
  std::optional<std::string> imageName;  // the image's file name in the stage folder

  bool operator==(const ExportableLevelObject&) const = default;

  // The sheet description of an animated object: the image's name with its last extension
  // replaced by ".xml" ("bg.png" -> "bg.xml", "tree.anim.png" -> "tree.anim.xml"; a name
  // without an extension gets ".xml" appended).
  static std::string SheetXmlName(const std::string& imageName);
};

struct Level {
  std::string levelName = "Sus Stage";
  std::string stagePath;
  std::optional<std::vector<ExportableLevelObject>> levelObjects;
  SerializableVector2 bfPos, gfPos, enemyPos, enemyCamPos, bfCamPos;

  bool operator==(const Level&) const = default;

  // Reads "stage.json": one JSON object; keys match the fields ignoring case, unknown keys are
  // ignored and absent ones keep the defaults of a new Level. A vector is an object with "x"
  // and "y" (numbers within single precision). Throws std::runtime_error naming the fault for
  // a NUL byte, text that is not JSON, no object, or a key of the wrong type outside
  // "levelObjects". An entry of "levelObjects" that is no valid object is left out; when
  // `skipped` is given, one line per such entry says why ("object 3: ...").
  static Level FromJson(std::string_view text, std::vector<std::string>* skipped = nullptr);
  // The stage file as the stage editor writes it: every key, in field order, on one line.
  // Absent levelObjects are written as an empty list and an absent imageName as "". Throws
  // std::invalid_argument for a position or scale that is not a finite number.
  std::string ToJson() const;
};

}  // namespace Gloamreel
