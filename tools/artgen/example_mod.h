#pragma once
// The pictures of the game's example mod ("Night Market"), drawn into a mod folder laid out as
// players' mods are (the mod generator, tools/modgen, adds the text files and the character
// record; musicgen adds the songs):
//
//   icon.png                                the mod's icon
//   Characters/moth/character.png, .xml     the moth's sprite sheet (idle and four sing poses)
//   Characters/moth/icon.png, icon-ded.png  her health-bar icons
//   Weeks/lantern-row/img.png               the week's picture in the story menu
//   Stages/market/backdrop.png              the market at night (a single picture)
//   Stages/market/lanterns.png, .xml        a string of lanterns that swings on every beat
//   Stages/market/stall.png                 a lantern stall in front of the backdrop
#include <string>

namespace artgen {

// Throws std::runtime_error on failure.
void DrawExampleMod(const std::string& modFolder);

}  // namespace artgen
