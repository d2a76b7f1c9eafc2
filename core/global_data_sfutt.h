#pragma once
// The state of the running game that outlives a scene change: which song, stage and
// difficulty, story or freeplay, week progress, the loaded mods and custom characters; and the
// file helpers the game's readers share.
#include <array>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/diffuculty.h"
#include "core/mod.h"
#include "core/vantry_character.h"
#include "engine/io/files.h"
#include "engine/io/nrbf_reader.h"
#include "engine/platform/log.h"

namespace Gloamreel {

class GlobalDataSfutt {
 public:
  static inline std::string songNameToLoad = "DefaultSusName";
  static inline int selectedStage = 0;
  static inline bool ghostTapping = false;
  static inline bool overrideStage = false;
  static inline bool hasLoadedMods = false;
  // The stage scenes, by stage index (stage i is the stage of story week i).
  static constexpr std::array<const char*, 11> kStockStages = {"Rehearsal", "Backyard",  "LanternHall", "Rooftop",
                                                               "Boardwalk", "Arcade",    "Greenhouse",  "Lighthouse",
                                                               "Snowfield", "Foundry",   "Observatory"};
  static inline std::array<std::string, 11> stages = [] {
    std::array<std::string, 11> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kStockStages[i];
    return names;
  }();
  static inline std::string songPath = engine::Files::CurrentDirectory() + "/data/Songs/";
  static inline std::vector<Mod> mods;
  static inline std::vector<std::shared_ptr<VantryCharacter>> customCharacters;
  static inline Diffuculty selectedDifficulty = Diffuculty::Easy;
  static inline bool isStoryMode = false;
  static inline std::vector<std::string> weekSongs;
  static inline int currentWeekSong = 0;
  static inline int selectedWeek = 0;
  static inline int weekScore = 0;
  static inline int weekDead = 0;
  static inline bool isWeekSkiped = false;
  // The mod week being played, as "<mod folder>/<week folder>" ("" for a stock week): its score
  // and resume point are stored under keys of their own (settings_keys::ModWeekScoreKey), which
  // do not move when mods come and go.
  static inline std::string weekKey;

  // The persistent data folder, "/" and songNameToLoad; or, when that is empty, the folder,
  // "/", songName and ".json".
  static std::string GetFilePath(const std::string& songName);
  // The text of a lane-array chart file, or "" when there is none (both logged).
  static std::string ReadShit(const std::string& songName);

  // Reads an XML file into a T (T::FromXml(const pugi::xml_document&)); nothing on failure,
  // which is logged with its type and message.
  template <class T>
  static std::optional<T> ImportXml(const std::string& path);

  // Reads one binary-formatter object graph into a T (T::FromNrbf(root)). Nothing for an empty
  // path or a missing file ("File not found" is logged). A damaged file, or one holding another
  // class, throws.
  template <class T>
  static std::optional<T> LoadFile(const std::string& _destination);

  // Story progression and the way back to the menu (written with the story menu).
  // LoadNextStoryModeSong is AdvanceStoryWeek, then the next song's play scene when the week
  // goes on, else the menu scene.
  static void LoadNextStoryModeSong();
  // The bookkeeping of a finished story song: the week's stored score and resume point, the
  // next song's title; at the week's end the menu's next entry. True when the week goes on.
  static bool AdvanceStoryWeek();
  static void GoToMainMenu();

  // Back to the values of a fresh process (tests).
  static void ResetAll();
};

std::string DescribeException(const std::exception& e);

template <class T>
std::optional<T> GlobalDataSfutt::ImportXml(const std::string& path) {
  try {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(path.c_str());
    if (!r) {
      throw std::runtime_error("could not read \"" + path + "\": " + r.description() + " at byte " +
                               std::to_string(r.offset));
    }
    return T::FromXml(doc);
  } catch (const std::exception& e) {
    engine::Log::Error("Exception importing xml file: " + DescribeException(e));
    return std::nullopt;
  }
}

template <class T>
std::optional<T> GlobalDataSfutt::LoadFile(const std::string& _destination) {
  if (_destination.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return std::nullopt;
  if (!engine::Files::IsFile(_destination)) {
    engine::Log::Error("File not found");
    return std::nullopt;
  }
  auto bytes = engine::Files::ReadAllBytes(_destination);
  auto doc = engine::nrbf::Read(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
  return T::FromNrbf(doc.root);
}

}  // namespace Gloamreel
