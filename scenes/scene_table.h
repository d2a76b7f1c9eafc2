#pragma once
// The game's scene table: which builder makes which scene, by build index and by name.
namespace Gloamreel {

// Registers every scene of the game with the engine's scene manager.
void RegisterScenes();
// Build index of the first scene (the menu scene).
constexpr int kMenuScene = 0;

}  // namespace Gloamreel
