#pragma once
// A cutscene recipe (assets/video/cutscenes.json): which week it opens, how long it runs, who
// arrives, the music's tempo and key, and the colours. The scene itself is drawn by code.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cutscene {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

struct CutsceneRecipe {
  std::string name;      // output file name without ".webm"
  int week = 0;          // the story week whose songs the title card lists
  std::string place;     // shown on the title card
  double seconds = 8;
  int fps = 30;
  int width = 1280, height = 720;
  double bpm = 100;
  int key = 57;          // MIDI note of the music's root
  std::uint32_t seed = 1;
  std::string visitor;   // the character who arrives (a sprite sheet id)
  std::map<std::string, Rgb> colors;
  nlohmann::json source; // the recipe as written, for the up-to-date check

  // Throws std::runtime_error naming the cutscene and the colour when it is missing.
  Rgb Color(const std::string& key) const;
};

// Reads every recipe of the file. Throws std::runtime_error naming the file, the cutscene and
// the problem (missing key, value out of range, duplicate name).
std::vector<CutsceneRecipe> ReadRecipes(const std::string& path);

}  // namespace cutscene
