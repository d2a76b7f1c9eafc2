#pragma once
// The play scene's pause menu: a dimmed screen with the song and mode lines, the scrolling list
// ("Resume", "Restart Song", "Exit to Menu") and on-screen buttons for touch and mouse.
#include "engine/scene/game_object.h"

namespace Gloamreel {

class LoadSong;

// The pause menu under `parent` (a canvas), switched off; LoadSong shows it while paused.
engine::GameObject* BuildPauseMenu(engine::Transform& parent, LoadSong& song);

}  // namespace Gloamreel
