#pragma once
// The song title and difficulty name as the pause menu and the game-over screen show them:
// "Song : <title>" and "Mode : <Easy|Normal|Hard>". The title is the week's current song in
// story mode, else the freeplay title.
#include <string>

#include "core/diffuculty.h"

namespace Gloamreel {

std::string CurrentSongTitle();
const char* DiffucultyName(Diffuculty d);
std::string SongCaption();  // "Song : " + title
std::string ModeCaption();  // "Mode : " + difficulty name

}  // namespace Gloamreel
