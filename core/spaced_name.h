#pragma once
// A stage's scene name as players read it: a space before each capital that follows a small
// letter ("LanternHall" -> "Lantern Hall").
#include <string>

namespace Gloamreel {

inline std::string SpacedName(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i > 0 && name[i] >= 'A' && name[i] <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') out += ' ';
    out += name[i];
  }
  return out;
}

}  // namespace Gloamreel
