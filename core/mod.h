#pragma once
// A mod as read from its folder: its description and the songs, characters, weeks and stages
// it brings; and the two text formats of a mod folder, "meta.json" and a week's
// "weekData.txt". Reading the folder itself is the mod loader's (mods/mod_loader.h).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/level.h"
#include "core/vantry_character.h"
#include "engine/render/sprite.h"

namespace Gloamreel {

struct Contributor {
  std::optional<std::string> name;
  std::optional<std::string> role;
  bool operator==(const Contributor&) const = default;
};

struct ModData {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::string> homepage;
  std::optional<std::vector<Contributor>> contributors;
  std::optional<std::string> mod_version;
  bool operator==(const ModData&) const = default;

  // "meta.json": one JSON object whose keys match the fields ignoring case; unknown keys are
  // ignored and absent (or null) ones stay unset. Throws std::runtime_error naming the fault
  // for a NUL byte, text that is not JSON, no object, or a known key of the wrong type.
  static ModData FromJson(std::string_view text);
};

struct WeekStuff {
  std::shared_ptr<engine::Sprite> weekIcon;
  std::string weekName;
  std::vector<std::string> tracks;

  // The lines of "weekData.txt": a line ends at a line feed, a carriage return, or a carriage
  // return and a line feed; a break at the very end adds no empty line. Throws
  // std::runtime_error for an empty file (a week needs its name on line 1).
  static std::vector<std::string> ReadLines(std::string_view text);
};

struct Mod {
  ModData data;
  std::string modPath;  // the mod's folder, without a trailing separator
  std::shared_ptr<engine::Sprite> modIcon;
  std::vector<std::shared_ptr<VantryCharacter>> characters;
  std::vector<WeekStuff> weeks;
  std::vector<std::string> songNames;
  std::vector<Level> stages;

  // The mod's folder name (the last part of modPath).
  std::string FolderName() const;
};

}  // namespace Gloamreel
