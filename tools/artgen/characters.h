#pragma once
// The cast: every character's look, acting and frame layout, so the character sheets, the
// health-bar icons, the story-menu previews and the dialogue portraits all draw the same people.
#include <string>
#include <vector>

#include "poses.h"
#include "recipes.h"

namespace artgen {

struct CharacterDef {
  std::string id;      // "bf", "gf", "dad", "coach", ...
  std::string prefix;  // frame-name prefix: "BF", "GF", "Dad", "Coach", ...
  Look look;
  Acting acting;
  SheetLayout layout;
  int facing = 1;  // +1 faces right (opponents), -1 faces left (the player)
};

// Throws std::runtime_error for an unknown id.
CharacterDef GetCharacter(const std::string& id);
// The stage opponents in stage order (stage i's own opponent is entry i).
const std::vector<std::string>& StageOpponents();
// The opponents a story week can be sung against: dad (week 0's song), then each stage's own.
std::vector<std::string> PreviewedOpponents();
// Everybody with a health-bar icon: bf, gf, dad and the stage opponents.
std::vector<std::string> AllCharacterIds();

// The colours every character's palette names in common: skin, hair, clothes, accent, eyes.
Look BaseLook(const Palette& pal);
// The pose of a character's health-bar icon: cheerful, or losing.
Pose IconPose(const CharacterDef& def, bool losing);

// Per-character definitions (one function per character, defined next to its drawing hooks).
CharacterDef DefBf();
CharacterDef DefGf();
CharacterDef DefDad();
CharacterDef DefCoach();
CharacterDef DefNeighbor();
CharacterDef DefLanternkeeper();
CharacterDef DefSkater();
CharacterDef DefSailor();
CharacterDef DefGlitch();
CharacterDef DefGardener();
CharacterDef DefKeeper();
CharacterDef DefYeti();
CharacterDef DefSmith();
CharacterDef DefAstronomer();

}  // namespace artgen
