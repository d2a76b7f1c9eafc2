// The results card at the end of a freeplay song and of a story week: its figures, how long it
// stays, the Return that closes it and goes no further, the week's totals across the play
// scene's reloads, and the unattended runs that skip it.
#include <gtest/gtest.h>

#include "core/song_results.h"
#include "core/stats_file.h"
#include "engine/io/settings.h"
#include "engine/scene/scene.h"
#include "menus/menu_menager.h"
#include "play/results_card.h"
#include "play_test_support.h"
#include "scenes/menu_scene.h"

namespace play_test {
namespace {
using namespace Gloamreel;

// Lane 0..3 notes of player one at 1000, 1300, 1600 and 1900 ms, and one more at 2300 that is
// let go by.
const std::string kFiveNotes =
    ChartJson(120, {{true, {{1000, 0}, {1300, 1}, {1600, 2}, {1900, 3}, {2300, 0}}}});

class Results : public PlayTest {
 protected:
  // Sick (on time), Good (70 ms late), Bad (100 ms), Shit (130 ms), and a miss.
  void PlayFiveNotes() {
    StartSong(kFiveNotes, 3.0);
    LoadSong::keepStatistics = true;
    PressAt(KeyCode::LeftArrow, 1000);
    ReleaseAt(KeyCode::LeftArrow, 1010);
    PressAt(KeyCode::DownArrow, 1370);
    PressAt(KeyCode::UpArrow, 1700);
    PressAt(KeyCode::RightArrow, 2030);
    ASSERT_TRUE(h.RunUntil([this] { return song()->songFinished(); }, 5000));
  }
  ResultsCard* card() const { return ResultsCard::instance.Get(); }
  std::string Value(const std::string& label) const {
    for (std::size_t i = 0; i < card()->labels.size(); ++i)
      if (card()->labels[i]->text == label) return card()->values[i]->text;
    return "(no row " + label + ")";
  }
  void Tap(KeyCode key) {
    h.input().KeyDownAt(h.now() + 0.0005, key);
    h.Step();
    h.input().KeyUpAt(h.now() + 0.0005, key);
    h.Step();
  }
};

TEST_F(Results, AFreeplaySongEndsOnACardWithItsFiguresUntilReturn) {
  PlayFiveNotes();
  ASSERT_NE(card(), nullptr);
  ASSERT_TRUE(card()->showing());
  EXPECT_TRUE(card()->card->activeInHierarchy());
  EXPECT_EQ(card()->heading->text, "SONG COMPLETE");
  EXPECT_EQ(card()->caption->text, "Test Song - Easy");
  const struct {
    const char* label;
    const char* value;
  } rows[] = {{"Score", "11"}, {"Accuracy", "20%"}, {"Highest combo", "3"}, {"Misses", "1"},
              {"Sick", "1"},   {"Good", "1"},       {"Bad", "1"},           {"Shit", "1"}};
  for (const auto& r : rows) EXPECT_EQ(Value(r.label), r.value) << r.label;

  // The statistics file was written at the end of the music, with its seven counters only.
  const PlayerStat saved = ReadStatsFile(StatsFilePath("Test Song"));
  EXPECT_EQ(saved, stats());
  EXPECT_EQ(EncodeStatsFile(saved), EncodeStatsFile(stats()));

  // It stays...
  h.RunFor(4.0);
  EXPECT_TRUE(card()->showing());
  EXPECT_FALSE(song()->isExiting());
  EXPECT_FALSE(MenuLoaded());
  // ...until Return, which pauses nothing: the song is over.
  Tap(KeyCode::Return);
  EXPECT_FALSE(card()->showing());
  EXPECT_FALSE(song()->paused);
  EXPECT_FALSE(song()->pauseScreen->activeInHierarchy());
  // Then as before: the fade, and the menu 1.2 s later.
  EXPECT_TRUE(song()->isExiting());
  h.RunFor(1.1);
  EXPECT_FALSE(MenuLoaded());
  h.RunFor(0.2);
  EXPECT_TRUE(MenuLoaded());
}

TEST_F(Results, TheCardGoesAfterFiveSecondsAndCountsOnlyWhatIsSeen) {
  PlayFiveNotes();
  ASSERT_TRUE(card()->showing());
  h.RunFor(4.9);
  EXPECT_TRUE(card()->showing());
  EXPECT_NE(card()->footer->text.find("(1)"), std::string::npos) << card()->footer->text;
  h.RunFor(0.2);
  EXPECT_FALSE(card()->showing());
  h.RunFor(1.3);
  EXPECT_TRUE(MenuLoaded());
}

TEST_F(Results, UnattendedRunsSkipTheCard) {
  ResultsCard::skip = true;
  PlayFiveNotes();
  EXPECT_FALSE(card()->showing());
  EXPECT_TRUE(song()->isExiting()) << "straight to the fade";
  h.RunFor(1.3);
  EXPECT_TRUE(MenuLoaded());
}

TEST_F(Results, TheReturnThatClosesTheCardStartsNothingInTheMenu) {
  // The real menu scene: back from a song it opens on freeplay, whose list now has the song,
  // selected; a Return reaching it would start that song.
  RegisterMenuScene();
  engine::SceneManager::Register(kPlayScene, kPlaySceneName, BuildPlayScene);
  MenuMenager::isStartMenuActive = true;
  PlayFiveNotes();
  ASSERT_TRUE(card()->showing());
  h.input().KeyDownAt(h.now() + 0.0005, KeyCode::Return);
  h.Step();
  EXPECT_FALSE(card()->showing());
  ASSERT_TRUE(h.RunUntil([] { return MenuMenager::instance.Get() != nullptr; }, 3000)) << "back in the menu";
  engine::GameObject* freeplay = engine::GameObject::Find("FreeplayMenu");
  ASSERT_NE(freeplay, nullptr);
  h.Step(2);
  EXPECT_TRUE(freeplay->activeInHierarchy()) << "the menu opened on freeplay, the song listed";
  // Return still held, then let go: the menu stays where it is.
  h.RunFor(0.5);
  h.input().KeyUpAt(h.now() + 0.0005, KeyCode::Return);
  h.RunFor(3.0);
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->buildIndex(), kMenuScene);
  EXPECT_EQ(LoadSong::instance.Get(), nullptr);
}

TEST_F(Results, AStoryWeekAddsUpAcrossItsSongsAndEndsOnTheWeeksCard) {
  // A week of two songs on the test stage: tracks 0 and 1.
  auto& c = TestStage::config();
  c.easy = {kFiveNotes, ChartJson(120, {{true, {{1000, 1}}}})};
  c.normal = c.hard = c.easy;
  c.insts = {TestStage::SilentClip(3.0), TestStage::SilentClip(2.0)};
  c.voices = {nullptr, nullptr};
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekSongs = {"First", "Second"};
  GlobalDataSfutt::songNameToLoad = "First";
  GlobalDataSfutt::selectedStage = 0;
  GlobalDataSfutt::selectedWeek = 0;
  WeekResults::totals.stats.currentScore = 999;  // what an earlier week left
  WeekResults::Start();
  engine::Settings::SetInt("liveMod0", 0);
  LoadSong::keepStatistics = false;

  h.LoadScene(kPlayScene);
  ASSERT_TRUE(RunUntilStarted());
  PressAt(KeyCode::LeftArrow, 1000);
  ReleaseAt(KeyCode::LeftArrow, 1010);
  PressAt(KeyCode::DownArrow, 1370);
  PressAt(KeyCode::UpArrow, 1700);
  PressAt(KeyCode::RightArrow, 2030);
  // Not the week's last song: no card, the next song's play scene at once.
  ASSERT_TRUE(h.RunUntil([] { return WeekResults::totals.songs == 1; }, 5000));
  EXPECT_TRUE(!card() || !card()->showing());
  EXPECT_EQ(WeekResults::totals.stats.currentScore, 11);
  h.Step(2);
  ASSERT_TRUE(RunUntilStarted());
  EXPECT_EQ(GlobalDataSfutt::currentWeekSong, 1);
  EXPECT_EQ(WeekResults::totals.songs, 1) << "the totals outlive the reload";

  h.input().KeyUpAt(h.now() + 0.0005, KeyCode::DownArrow);
  h.Step();
  PressAt(KeyCode::DownArrow, 1000);  // Sick
  ASSERT_TRUE(h.RunUntil([this] { return song()->songFinished(); }, 5000));
  ASSERT_TRUE(card()->showing());
  EXPECT_EQ(card()->heading->text, "WEEK COMPLETE");
  EXPECT_EQ(card()->caption->text, "Test Stage - Easy");
  EXPECT_EQ(card()->tracks->text, "First, Second");
  EXPECT_EQ(Value("Score"), "21");
  EXPECT_EQ(Value("Sick"), "2");
  EXPECT_EQ(Value("Misses"), "1");
  EXPECT_EQ(Value("Highest combo"), "3");
  EXPECT_EQ(Value("Accuracy"), "33.33%");  // 2 Sick of 6 judged
  // The week's progress is already stored while the card shows.
  EXPECT_EQ(engine::Settings::GetInt("slectedWeek0", -1), 21);
  EXPECT_EQ(engine::Settings::GetInt("liveMod0", -1), 0);
  EXPECT_EQ(GlobalDataSfutt::selectedWeek, 1);
  EXPECT_FALSE(MenuLoaded());
  Tap(KeyCode::Return);
  h.Step(2);
  EXPECT_TRUE(MenuLoaded()) << "the week's end goes to the menu at once, as it did";
}

TEST(SongResultsSum, AWeekSumsItsSongsAndKeepsTheLongestCombo) {
  SongResults a, b, week;
  a.songs = b.songs = 1;
  a.stats = {12, 0, 20, 25, 15, 150, 5};
  a.ratings = {15, 3, 1, 1};
  b.stats = {30, 30, 40, 40, 35, 390, 0};
  b.ratings = {35, 5, 0, 0};
  week.Add(a);
  week.Add(b);
  EXPECT_EQ(week.songs, 2);
  EXPECT_EQ(week.stats.highestSickCombo, 30);
  EXPECT_EQ(week.stats.hitNotes, 60);
  EXPECT_EQ(week.stats.totalNoteHits, 65);
  EXPECT_EQ(week.stats.totalSickHits, 50);
  EXPECT_EQ(week.stats.currentScore, 540);
  EXPECT_EQ(week.stats.missedHits, 5);
  EXPECT_EQ(week.ratings, (RatingCounts{50, 8, 1, 1}));
  // Sums stop at the limits instead of wrapping round.
  SongResults huge;
  huge.stats.currentScore = INT32_MAX - 1;
  week.Add(huge);
  EXPECT_EQ(week.stats.currentScore, INT32_MAX);
}

}  // namespace
}  // namespace play_test
