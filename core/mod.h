#pragma once
// A mod as read from its folder: its description and the songs, characters, weeks and stages
// it brings.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/vantry_character.h"
#include "engine/render/sprite.h"

namespace Gloamreel {

struct Contributor {
  std::optional<std::string> name;
  std::optional<std::string> role;
};

struct ModData {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::string> homepage;
  std::optional<std::vector<Contributor>> contributors;
  std::optional<std::string> mod_version;
};

struct WeekStuff {
  std::shared_ptr<engine::Sprite> weekIcon;
  std::string weekName;
  std::vector<std::string> tracks;
};

struct Mod {
  ModData data;
  std::string modPath;
  std::shared_ptr<engine::Sprite> modIcon;
  std::vector<std::shared_ptr<VantryCharacter>> characters;
  std::vector<WeekStuff> weeks;
  std::vector<std::string> songNames;
  std::vector<Level> stages;
};

}  // namespace Gloamreel
