// Story progression: what happens when a story song ends, and the way back to the menu scene.
//
// The stored keys are "slectedWeek" N (the week's score, summed over every song ever finished
// in it) and "liveMod" N (the index of the week's song to resume at; 0 once the week is done);
// a mod's week keeps the same two under keys made from its mod's and its own folder names.
#include <climits>
#include <cstdint>
#include <string>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/settings_keys.h"
#include "core/songdata.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"

namespace Gloamreel {
namespace {

// A week score is a running sum over every play: it saturates instead of wrapping round.
int AddSaturating(int a, int b) {
  const std::int64_t sum = std::int64_t(a) + std::int64_t(b);
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return int(sum);
}

}  // namespace

void GlobalDataSfutt::LoadNextStoryModeSong() {
  if (AdvanceStoryWeek()) {
    // The next song of the week, in a fresh play scene.
    Songdata::ResetThings();
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const int index = active && active->buildIndex() >= 0 ? active->buildIndex() : kPlayScene;
    engine::SceneManager::LoadScene(index);
  } else {
    GoToMainMenu();
  }
}

bool GlobalDataSfutt::AdvanceStoryWeek() {
  // The finished song's score goes to the week the story menu started.
  const bool modWeek = !weekKey.empty();
  const std::string scoreKey =
      modWeek ? settings_keys::ModWeekScoreKey(weekKey) : settings_keys::WeekScoreKey(selectedWeek);
  engine::Settings::SetInt(scoreKey, AddSaturating(engine::Settings::GetInt(scoreKey, 0), weekScore));

  weekScore = 0;
  weekDead = 7;
  currentWeekSong += 1;

  const std::string resumeKey =
      modWeek ? settings_keys::ModWeekResumeKey(weekKey) : settings_keys::WeekResumeKey(selectedStage);
  const bool goesOn = currentWeekSong >= 0 && currentWeekSong < int(weekSongs.size());
  if (goesOn) {
    engine::Settings::SetInt(resumeKey, currentWeekSong);
    songNameToLoad = weekSongs[currentWeekSong];
  } else {
    // The week is over: the next visit starts it from its first song, and the story menu opens
    // on the entry after it.
    engine::Settings::SetInt(resumeKey, 0);
    engine::Log::Info("this currentWeekSong " + std::to_string(0));
    selectedWeek += 1;
  }
  engine::Log::Info("this currentWeekSong " + std::to_string(currentWeekSong));
  return goesOn;
}

void GlobalDataSfutt::GoToMainMenu() { engine::SceneManager::LoadScene(kMenuScene); }

}  // namespace Gloamreel
