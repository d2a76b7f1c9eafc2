#pragma once
// Charts from the melody. Hard has a note for every sung note; normal and easy keep fewer.
// A note sits in the section it is sung in, on the singer's own side (lanes 0-3), so the
// section's owner is its singer. Notes the voice holds become held notes.

#include <string>
#include <vector>

#include "composer.h"
#include "recipe.h"

namespace musicgen {

enum Difficulty { kEasy = 0, kNormal = 1, kHard = 2 };

// Indices into score.melody of the notes a difficulty keeps.
std::vector<std::size_t> ChartNotes(const Score& score, Difficulty difficulty);

// Hold length of a sung note in the chart (0 for a tap).
double HoldMs(const Score& score, const SungNote& note);

// The chart document (compact JSON) of one difficulty.
std::string ChartJson(const SongRecipe& recipe, const Score& score, Difficulty difficulty);

// The sung notes and the sections, for checking charts against what the voices sing.
std::string MelodyJson(const SongRecipe& recipe, const Score& score);

// A number with at most three decimals and no trailing zeros.
std::string FormatMs(double ms);

// Escapes a string for JSON.
std::string JsonString(const std::string& s);

}  // namespace musicgen
