#pragma once
// The play scene's input and judging side, added to the scene BuildPlayScene lays out: the
// player's input component, the camera's glide and note layout, the countdown's voice lines and
// pictures, the rating popup template, the pause menu and the on-screen touch layouts.
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class LoadSong;

// The touch-control layouts, by the "controlType" setting, in the order the options menu shows
// them: 0 four pads in a row at the lower right, 1 four strips across the lower screen, 2 two
// pairs of pads in the lower corners, 3 keyboard only (no buttons).
inline constexpr int kTouchLayoutCount = 4;
inline constexpr const char* kTouchLayoutNames[kTouchLayoutCount] = {"Pads", "Strips", "Split", "Keyboard"};

// Adds everything below to a scene that BuildPlayScene has just built.
void BuildPlaySceneExtras(engine::GameObject& camera, LoadSong& song, engine::GameObject& hud);

// The pause menu under `parent` (a canvas), switched off; LoadSong shows it while paused.
engine::GameObject* BuildPauseMenu(engine::Transform& parent, LoadSong& song);
// The rating popup: a picture of the rating that swells, fades and removes itself, placed
// beside the centre of the play camera's view.
engine::Prefab RatingPopupPrefab();
// The touch layouts under a canvas of their own, all switched off (LoadSong keeps the chosen
// one and removes the others).
std::vector<engine::Ref<engine::GameObject>> BuildTouchLayouts();

}  // namespace Gloamreel
