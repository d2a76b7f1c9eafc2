#pragma once
// Recipes: the short JSON files in assets/songs/ and assets/music/ that say what to make.
// Every check here fails with a RecipeError naming the file and the problem, which the build
// prints as it stops.

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace musicgen {

class RecipeError : public std::runtime_error {
 public:
  RecipeError(const std::string& file, const std::string& problem)
      : std::runtime_error(file + ": " + problem) {}
};

enum class Mode { Major, Minor, Dorian, Mixolydian };

struct Key {
  int root = 0;  // pitch class, 0 = C
  Mode mode = Mode::Major;
};

struct TempoChange {
  int section = 0;  // the first section played at the new tempo
  int bpm = 0;
};

struct SongRecipe {
  std::string file;    // where it came from, for messages
  std::string folder;  // output folder name: the recipe's file name without ".json"
  std::string text;    // the recipe's bytes, part of its stamp
  std::string title;
  int stage = 0;
  int track = 0;
  int bpm = 120;
  Key key;
  double seconds = 70;
  std::string style;
  std::uint64_t seed = 0;
  std::string player2;
  std::string voice;  // opponent's voice preset; empty: chosen from player2
  std::string cutscene;  // the story cutscene that opens the song (video/<name>.webm); empty: none
  std::vector<TempoChange> changes;
  std::array<int, 3> speed{1, 2, 2};  // scroll speed for easy, normal, hard
};

// A piece of menu music or a jingle (assets/music/<name>.json -> music/<name>.ogg), or a song's
// dialogue theme (the "theme" of assets/dialogue/<folder>.json -> songs/<folder>/dialogueTheme.ogg).
struct MusicRecipe {
  std::string file, name, text;
  std::string output;  // the file made, relative to the output folder
  std::string title;
  int bpm = 100;
  Key key;
  std::string style;
  std::uint64_t seed = 0;
  int bars = 16;
  bool loop = true;  // false: a jingle that ends with a ringing chord
};

// One sound effect (an entry of assets/music/sounds.json -> sounds/<name>.ogg).
struct SoundRecipe {
  std::string file, name, text;
  std::string kind;  // "speak", "miss", "scroll", "confirm", "back", "blip", "next", "start"
  std::string say;   // words for "speak"
  double pitch = 0;  // semitones of transposition, or the speaker's pitch for "speak"
  std::uint64_t seed = 0;
};

SongRecipe LoadSongRecipe(const std::string& path);
MusicRecipe LoadMusicRecipe(const std::string& path);
// The dialogue theme of a dialogue recipe, if it has one (false when it has none).
bool LoadDialogueTheme(const std::string& path, MusicRecipe* out);
std::vector<SoundRecipe> LoadSoundRecipes(const std::string& path);

// Checks that the songs form the game's catalogue: unique titles and folders, each stage's
// tracks numbered 0, 1, 2... without gaps. Throws RecipeError naming the offending file.
void CheckCatalogue(const std::vector<SongRecipe>& songs);

// The known styles, so a recipe can be checked before any work starts.
bool IsKnownStyle(const std::string& style);
bool IsKnownVoice(const std::string& voice);

}  // namespace musicgen
