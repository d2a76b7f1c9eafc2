#pragma once
// The game's scene table: which builder makes which scene, by build index and by name.
#include "core/scene_indexes.h"

namespace Gloamreel {

// Registers every scene of the game with the engine's scene manager.
void RegisterScenes();

}  // namespace Gloamreel
