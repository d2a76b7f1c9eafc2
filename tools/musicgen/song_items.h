#pragma once
// The work of one run: what to make (songs, music, sounds), as items that threads pick up,
// each skipped when its stamp says its recipe and the generator are unchanged.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "composer.h"
#include "recipe.h"
#include "rng.h"

namespace musicgen {

// Audio formats of the generated tree: 32 kHz keeps the whole set small and quick to encode;
// the game's mixer resamples to the device's rate.
constexpr int kSongRate = 32000;
constexpr float kInstQuality = 0.2f;
constexpr float kVoicesQuality = 0.1f;
constexpr float kMusicQuality = 0.3f;
constexpr float kSoundQuality = 0.4f;

struct Plan {
  std::string outDir;
  std::uint64_t generator = 0;  // hash of this program: a new generator remakes everything
  bool force = false;
  // One song straight into this folder (a mod's song folder), without its melody file; "" puts
  // each song into outDir/songs/<folder>/.
  std::string songDir;
  std::vector<SongRecipe> songs;
  std::vector<Score> scores;  // one per song, composed up front
  std::vector<MusicRecipe> music;
  std::vector<SoundRecipe> sounds;
};

struct Item {
  std::string name;
  double cost = 0;                  // rough seconds of audio, for scheduling the big ones first
  std::function<std::string()> run;  // makes the item; returns what it did, for the progress line
};

// Composes every song (so tempo-change problems are reported before any work starts).
void PreparePlan(Plan& plan);
std::vector<Item> MakeItems(const Plan& plan);

// songs/catalogue.json: every song in stage and track order. Rewritten only when it changes.
void WriteCatalogue(const Plan& plan);
// Removes song folders this generator made for recipes that no longer exist.
void RemoveStaleSongs(const Plan& plan);

}  // namespace musicgen
