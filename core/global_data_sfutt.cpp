/*
 * Holds the chart file lookup, the text form of exceptions used in logs, and the reset of the
 * shared game state. ReadShit asks GetFilePath where to look, so songNameToLoad can decide which
 * file is read.
 */
#include "core/global_data_sfutt.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Gloamreel {

// ResetAll leaves songNameToLoad non-empty, so the songName argument counts only after something
// has cleared it.
std::string GlobalDataSfutt::GetFilePath(const std::string& songName) {
  const std::string folder = engine::Files::PersistentDataPath();
  if (!songNameToLoad.empty()) return folder + "/" + songNameToLoad;
  return folder + "/" + songName + ".json";
}

std::string GlobalDataSfutt::ReadShit(const std::string& songName) {
  const std::string path = GetFilePath(songName);
  engine::Log::Info("trying to find shit at " + path);
  if (!engine::Files::IsFile(path)) {
    engine::Log::Error("Shit not found, u sure it even exists?");
    return "";
  }
  std::string text = engine::Files::ReadAllText(path);
  engine::Log::Info("Loaded shit succesfully, the extracted json is " + text);
  return text;
}

std::string DescribeException(const std::exception& e) {
  int status = 0;
  // typeid on a reference to a polymorphic class gives the thrown object's real type, not
  // std::exception.
  const char* mangled = typeid(e).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string type = status == 0 && demangled ? demangled : mangled;
  // The demangled name is a malloc buffer, already copied into `type`; freeing null after a
  // failure does nothing.
  std::free(demangled);
  return type + ": " + e.what();
}

void GlobalDataSfutt::ResetAll() {
  songNameToLoad = "DefaultSusName";
  selectedStage = 0;
  ghostTapping = false;
  overrideStage = false;
  hasLoadedMods = false;
  for (std::size_t i = 0; i < stages.size(); ++i) stages[i] = kStockStages[i];
  songPath = engine::Files::CurrentDirectory() + "/data/Songs/";
  mods.clear();
  customCharacters.clear();
  selectedDifficulty = Diffuculty::Easy;
  isStoryMode = false;
  weekSongs.clear();
  currentWeekSong = 0;
  selectedWeek = 0;
  weekScore = 0;
  weekDead = 0;
  isWeekSkiped = false;
  weekKey.clear();
}

}  // namespace Gloamreel
