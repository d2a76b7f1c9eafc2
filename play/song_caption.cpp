/*
 * Builds caption text from the current globals at each call: in story mode the title comes from
 * weekSongs, otherwise from songNameToLoad.
 */
#include "play/song_caption.h"

#include "core/global_data_sfutt.h"

namespace Gloamreel {

std::string CurrentSongTitle() {
  if (!GlobalDataSfutt::isStoryMode) return GlobalDataSfutt::songNameToLoad;
  const int i = GlobalDataSfutt::currentWeekSong;
  const auto& songs = GlobalDataSfutt::weekSongs;
  // An index outside the week's list gives an empty title, so the caption is then just its "Song :
  // " prefix.
  return i >= 0 && i < int(songs.size()) ? songs[i] : std::string();
}

const char* DiffucultyName(Diffuculty d) {
  switch (d) {
    case Diffuculty::Easy: return "Easy";
    case Diffuculty::Normal: return "Normal";
    case Diffuculty::Hard: return "Hard";
  }
  return "Hard";
}

std::string SongCaption() { return "Song : " + CurrentSongTitle(); }
std::string ModeCaption() { return std::string("Mode : ") + DiffucultyName(GlobalDataSfutt::selectedDifficulty); }

}  // namespace Gloamreel
