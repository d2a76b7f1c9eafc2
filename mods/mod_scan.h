#pragma once
// ModScan: finds the mods on this machine and puts them into the game.
//
// The mods roots, scanned in this order:
//   1. the game's own example mods, "mods" in the built-in asset folder (read-only);
//   2. "data/Mods" under the current folder (where the original layout keeps them);
//   3. "Mods" in the player's data folder (where a desktop player drops them).
// In each root every subfolder holding a "meta.json" is a mod; subfolders are taken sorted
// byte-wise by name. A mod that cannot be read is left out with its reason, and the scan goes
// on with the next: a broken mod never hides the others.
#include <optional>
#include <string>
#include <vector>

#include "mods/mod_loader.h"

namespace Gloamreel {

struct ScannedMod {
  std::string root;    // the mods root it was found in (absolute)
  std::string folder;  // its folder's name
  std::string path;    // root/folder
  bool hasMeta = false;             // a folder without meta.json is not a mod
  std::optional<LoadedMod> loaded;  // empty when it could not be read; `error` says why
  std::string error;

  bool ok() const { return loaded.has_value(); }
};

class ModScan {
 public:
  // The three roots, absolute, in scan order (a folder reached twice is listed once).
  static std::vector<std::string> Roots();
  // Every subfolder of every root, in order. Reads only; changes nothing in the game.
  static std::vector<ScannedMod> Scan(const std::vector<std::string>& roots);
  // Puts what was read into the game: GlobalDataSfutt::mods becomes the mods that loaded, in
  // scan order; their songs and weeks replace the mods' part of the song catalogue; their
  // characters replace the mods' part of GlobalDataSfutt::customCharacters (characters the
  // character editor registered stay, after them).
  static void Install(const std::vector<ScannedMod>& scanned);
  // The menu's mod scan: Scan(Roots()), Install, and GlobalDataSfutt::hasLoadedMods set.
  // Returns what it found (the mod list shows how many could not be read).
  static std::vector<ScannedMod> ScanAndInstall();
  // How many mod folders (with a meta.json) the last ScanAndInstall could not read.
  static int unreadable() { return unreadable_; }
  // Counts the Installs of this process: a menu that built its list from the mods rebuilds it
  // when this has moved on.
  static int installs() { return installs_; }

  static void ResetAll() {
    unreadable_ = 0;
    installs_ = 0;
  }

 private:
  static inline int unreadable_ = 0;
  static inline int installs_ = 0;
};

}  // namespace Gloamreel
