#pragma once
// GameStatics: the one reset of everything the game keeps in statics, back to what a fresh
// process has: the state shared across scenes (GlobalDataSfutt, the beat clock and its
// handlers, the player's keys and modes), every component's static instance, the menus'
// statics, the song catalogue, the test stage, the play scene's cached art and the adverts.
// Tests and benchmarks call it between runs so that none sees what another left behind; it
// lives here, in the top game layer, because it sees every layer below.
//
// Whatever gains static state adds its reset here.

namespace Gloamreel {

class GameStatics {
 public:
  static void ResetAll();
};

}  // namespace Gloamreel
