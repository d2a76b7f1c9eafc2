#pragma once
// The two singers: a glottal-like source (saw or pulse, with vibrato and scoops) shaped by
// three formant filters into sung vowels, each note opened by a soft consonant. The player
// and each opponent get their own voice.

#include <string>

#include "composer.h"
#include "ogg_writer.h"

namespace musicgen {

// The vocal track of a song, mono at `rate`: the opponent with the preset `opponentVoice`
// ("deep", "warm", "gravel", "bright", "airy", "robot"), the player with the player's voice.
Audio RenderVoices(const Score& score, int rate, const std::string& opponentVoice);

// The preset an opponent sings with when its recipe names none.
std::string DefaultVoiceFor(const std::string& player2);

}  // namespace musicgen
