/*
 * Lists the folders that may hold a song's own files and picks the first that has a given one.
 * Candidates does not check that the folders exist; Find does, file by file, so a song's dialogue
 * and portraits may come from different folders.
 */
#include "core/song_folder.h"

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "engine/io/files.h"

namespace Gloamreel {

// A std::string can hold a NUL, but system calls end a path there and would open a different name
// from the one checked.
bool SongFolder::IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::vector<std::string> SongFolder::Candidates(const std::string& songName) {
  std::vector<std::string> out;
  if (IsPlainName(songName) && !GlobalDataSfutt::songPath.empty())
    out.push_back(engine::Files::Join(GlobalDataSfutt::songPath, songName));
  // A mod's song is the one of the mod being played from, whatever stock song shares its title.
  const CatalogueRow* row = SongCatalogue::Game().FindSong(songName, GlobalDataSfutt::songPath);
  // A song the catalogue does not know can still have the player's own folder.
  if (!row) return out;
  if (!row->files.folder.empty())
    out.push_back(row->files.folder);
  else if (!row->modPath.empty() && IsPlainName(songName))
    out.push_back(engine::Files::Join(engine::Files::Join(row->modPath, "Songs"), songName));  // M/Songs/S
  return out;
}

std::vector<std::string> SongFolder::OfCurrentSong() { return Candidates(GlobalDataSfutt::songNameToLoad); }

std::string SongFolder::Find(const std::vector<std::string>& folders, const std::string& relative, bool folder) {
  for (const std::string& f : folders) {
    const std::string p = engine::Files::Join(f, relative);
    if (folder ? engine::Files::IsDirectory(p) : engine::Files::IsFile(p)) return p;
  }
  return "";
}

}  // namespace Gloamreel
