#pragma once
// The play scene's countdown before the song: the Countdown component, its voice lines ("three",
// "two", "one", "go") and the "Ready?", "Set", "Go!" pictures over the stage.
namespace Gloamreel {

class LoadSong;

// Makes the countdown object and gives it to the song controller.
void BuildCountdown(LoadSong& song);
// Adds the voice lines and the pictures to the song controller's countdown.
void WireCountdown(LoadSong& song);

}  // namespace Gloamreel
