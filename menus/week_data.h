#pragma once
// WeekData: one entry of the story menu's list. Entries 0 to 10 are the weeks; the two after
// them are links (the store page and the mod page) and never start a week.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Gloamreel {

class WeekData : public engine::Component {
 public:
  // Becomes GlobalDataSfutt::songPath when the week starts (the songs' own files: dialogue).
  std::string songsPath;
  // Shown as the week's name; also the opponent preview's animation state for the week.
  std::string weekName;
  // The week's song titles, in play order.
  std::vector<std::string> tracks;
  // Kept for the scene; the week's score lives in the settings store ("slectedWeek" N).
  int weekScore = 0;
};

}  // namespace Gloamreel
