#pragma once
// Sound effects: the countdown's spoken words (spoken by espeak-ng, then cleaned up and
// encoded by us) and the synthesised menu, miss, dialogue and start sounds.

#include "ogg_writer.h"
#include "recipe.h"

namespace musicgen {

// Throws std::runtime_error (naming the recipe) when a word cannot be spoken.
Audio MakeSound(const SoundRecipe& recipe);

}  // namespace musicgen
