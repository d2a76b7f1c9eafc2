#pragma once
// ModLoader: reads one mod folder M into a Mod record.
//
//   M/meta.json                      the mod's description (required)
//   M/icon.png                       its icon (optional)
//   M/Characters/C/                  character.dat, character.xml, the sheet image, icon.png,
//                                    icon-ded.png (all required)
//   M/Weeks/W/                       weekData.txt (name, then one song per line), img.png
//   M/Songs/S/                       normal.json (easy.json, hard.json optional), Inst.ogg or
//                                    Inst.mp3, optional Voices.ogg or Voices.mp3, and an
//                                    optional stage.txt whose first line names a stage folder
//   M/Stages/G/                      stage.json and the images it names
//
// Subfolders are read sorted byte-wise by name (file systems list them in different orders).
// A mod whose meta.json is missing or broken cannot be read at all. Inside a mod, a character,
// week, song, stage or stage object that cannot be used is left out, with an error naming the
// mod folder and the file, and the rest of the mod loads: one bad character never hides a
// mod's songs. No name read from a mod (a sheet's imagePath, an object's imageName, a
// stage.txt line, a week's song names) reaches outside the mod's folder: absolute paths, ".."
// and separators are refused.
#include <string>
#include <vector>

#include "core/mod.h"
#include "core/song_catalogue.h"
#include "core/vantry_character.h"

namespace Gloamreel {

// Something of a mod that was left out: where it is inside the mod ("Characters/moth") and why.
struct ModProblem {
  std::string item;
  std::string reason;
};

// A mod read whole: its record, its songs and weeks as catalogue entries (in the record's
// order), and what was left out.
struct LoadedMod {
  Mod mod;
  std::vector<CatalogueRow> songs;
  std::vector<CatalogueWeek> weeks;
  std::vector<ModProblem> skipped;
};

class ModLoader {
 public:
  // The largest meta.json, weekData.txt, stage.json or stage.txt a mod may have.
  static constexpr std::size_t kMaxTextBytes = 1 << 20;

  // Reads the mod folder `path` (without a trailing separator). Throws std::runtime_error
  // naming the file when meta.json is missing or broken; everything else that fails is left out
  // and logged.
  static Mod LoadMod(const std::string& path);
  // The same, with the songs and weeks as catalogue entries and the list of what was left out.
  // Character sheets are checked now and decoded when first played unless `frames` says Now.
  static LoadedMod Load(const std::string& path,
                        VantryCharacter::Frames frames = VantryCharacter::Frames::WhenFirstUsed);

  // A mod file's text, refused (std::runtime_error naming the file) when missing or over
  // kMaxTextBytes.
  static std::string ReadText(const std::string& path);
};

}  // namespace Gloamreel
