/*
 * Keeps the list of character ids and turns an id into its full definition. StageOpponents holds
 * the base list, and the two other list functions put further ids in front of it. Code that walks
 * those lists passes each id to GetCharacter, so a new id needs a branch there too, or the walk
 * ends in an exception.
 */
#include "characters.h"

#include <stdexcept>

#include "items.h"

namespace artgen {

Look BaseLook(const Palette& pal) {
  Look k;
  k.skin = pal["skin"];
  k.hair = pal["hair"];
  k.top = pal["top"];
  k.bottom = pal["bottom"];
  k.shoes = pal["shoes"];
  k.accent = pal["accent"];
  k.iris = pal["eyes"];
  return k;
}


const std::vector<std::string>& StageOpponents() {
  static const std::vector<std::string> ids = {"coach",  "neighbor", "lanternkeeper", "skater", "sailor",    "glitch",
                                               "gardener", "keeper", "yeti",          "smith",  "astronomer"};
  return ids;
}

std::vector<std::string> PreviewedOpponents() {
  std::vector<std::string> ids = {"dad"};
  // The test keeps dad from being listed twice should a stage ever use him; AllCharacterIds has no
  // such test.
  for (auto& s : StageOpponents())
    if (s != "dad") ids.push_back(s);
  return ids;
}

std::vector<std::string> AllCharacterIds() {
  std::vector<std::string> ids = {"bf", "gf", "dad"};
  for (auto& s : StageOpponents()) ids.push_back(s);
  return ids;
}

CharacterDef GetCharacter(const std::string& id) {
  if (id == "bf") return DefBf();
  if (id == "gf") return DefGf();
  if (id == "dad") return DefDad();
  if (id == "coach") return DefCoach();
  if (id == "neighbor") return DefNeighbor();
  if (id == "lanternkeeper") return DefLanternkeeper();
  if (id == "skater") return DefSkater();
  if (id == "sailor") return DefSailor();
  if (id == "glitch") return DefGlitch();
  if (id == "gardener") return DefGardener();
  if (id == "keeper") return DefKeeper();
  if (id == "yeti") return DefYeti();
  if (id == "smith") return DefSmith();
  if (id == "astronomer") return DefAstronomer();
  throw std::runtime_error("unknown character " + id);
}

}  // namespace artgen
