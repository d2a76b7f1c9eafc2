#pragma once
// Where a song's own files lie: its dialogue ("dialogue.json"), the portraits its speakers wear
// ("portraits/") and the dialogue's theme tune ("dialogueTheme.ogg").
//
// The folders are looked at in this order, and each file is taken from the first that holds
// it: GlobalDataSfutt::songPath joined to the song's name (where a player may drop files of
// their own), then the song's folder in the catalogue (a stock song's content folder, a mod
// song's M/"Songs"/S). A song name that is not a plain name (a path, "..") is never joined to
// a folder, so nothing is read from outside it.
#include <string>
#include <vector>

namespace Gloamreel {

class SongFolder {
 public:
  // The folders of the song `songName`, in looking order (those that do not exist included).
  static std::vector<std::string> Candidates(const std::string& songName);
  // Those of the song being loaded (GlobalDataSfutt::songNameToLoad).
  static std::vector<std::string> OfCurrentSong();
  // The path of `relative` in the first folder that holds it as a file (or as a folder when
  // `folder` is set); "" when none does.
  static std::string Find(const std::vector<std::string>& folders, const std::string& relative, bool folder = false);
  // Not empty, no separator, not "." or "..", no NUL.
  static bool IsPlainName(const std::string& name);
};

}  // namespace Gloamreel
