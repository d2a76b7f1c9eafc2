#pragma once
// The countdown before the song (the play scene's and the lane-array player's): the Countdown component, its voice lines ("three",
// "two", "one", "go") and the "Ready?", "Set", "Go!" pictures over the stage.
namespace Gloamreel {

class Countdown;
class LoadSong;

// Makes the countdown object ("3-2-1-Go").
Countdown* BuildCountdownObject();
// Adds the voice lines and the pictures to a countdown.
void WireCountdown(Countdown& countdown);

// The play scene's: the countdown object given to the song controller, and its voices and
// pictures.
void BuildCountdown(LoadSong& song);
void WireCountdown(LoadSong& song);

}  // namespace Gloamreel
