#pragma once
// WeekData: one entry of the story menu's list: a week, or one of the two links after the weeks
// (the store page and the mod page), which never start a week. The stock weeks come first, then
// the loaded mods' weeks, then the links; an entry is known by its kind, never by its place,
// which moves as mods come and go.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Gloamreel {

class WeekData : public engine::Component {
 public:
  enum class Kind { Week, StorePage, ModPage };

  // Becomes GlobalDataSfutt::songPath when the week starts (the songs' own files: dialogue;
  // a mod's week: the mod's folder).
  std::string songsPath;
  // Shown as the week's name; also the opponent preview's animation state for the week.
  std::string weekName;
  // The week's song titles, in play order.
  std::vector<std::string> tracks;
  // A link entry: what it does, shown where a week shows its tracks.
  std::string description;
  // Kept for the scene; the week's score lives in the settings store ("slectedWeek" N).
  int weekScore = 0;

  Kind kind = Kind::Week;
  // The stage a stock week plays on; -1 for a mod's week.
  int stage = -1;
  // A mod's week: "<mod folder>/<week folder>", which names its stored score and resume point
  // (GlobalDataSfutt::weekKey); "" for a stock week.
  std::string weekKey;
};

}  // namespace Gloamreel
