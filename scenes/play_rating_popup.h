#pragma once
// The play scene's rating popup: a picture of the judgement's rating ("Sick!!", "Good", "Bad",
// "Shit") that swells, fades and removes itself beside the centre of the play camera's view.
#include "engine/scene/prefab.h"

namespace Gloamreel {

// The popup's template (LoadSong makes one per judged note).
engine::Prefab RatingPopupPrefab();

}  // namespace Gloamreel
