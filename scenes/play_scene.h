#pragma once
// The play scene (build index 1): the song controller, both receptor rows on the play camera,
// the note templates, the audio players, the HUD (health bar, score line, song label, time bar)
// and the screens around the song. The stage scene of the song is loaded on top of it.
#include "core/scene_indexes.h"
#include "engine/scene/scene.h"

namespace Gloamreel {

// How the play scene is laid out, in world units (100 image pixels each). The receptor rows
// sit 4.45 units above the camera's centre, where the notes meet them on time; the camera shows
// 10.8 units top to bottom so that the rows are on screen with room above them.
namespace play_layout {
inline constexpr float kCameraSize = 5.4f;
inline constexpr float kReceptorHeight = 4.45f;
inline constexpr float kRowX = 4.8f;          // player one's row right of the centre, the opponent's left
inline constexpr float kLaneSpacing = 1.1f;
inline constexpr float kNoteScale = 0.7f;
inline constexpr float kNotesOffset = 100.f;  // chart ms per world unit of the starting positions
inline constexpr float kNoteDelay = 6.f;
}  // namespace play_layout

void BuildPlayScene(engine::Scene& scene);

}  // namespace Gloamreel
