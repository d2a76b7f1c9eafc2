#pragma once
// The cutscene's music: a short groove at the recipe's tempo and key (kick, clap, hats, a bass
// line and a soft chord pad over I-vi-IV-V), a swell and a crash where the title card lands,
// faded in and out. Deterministic: the same recipe gives the same samples.
#include <vector>

#include "recipe.h"

namespace cutscene {

// Interleaved stereo floats at `rate`, `recipe.seconds` long. `cardAt` is when the title card
// lands (seconds).
std::vector<float> MakeSoundtrack(const CutsceneRecipe& recipe, int rate, double cardAt);

}  // namespace cutscene
