// Story mode: the week list and its keys, starting a week, the week progression across the
// songs of a week (scores and resume point), and the two link entries.
#include "menu_test_support.h"

#include "core/song_catalogue.h"
#include "core/song_results.h"
#include "menus/week_data.h"

namespace menu_test {
namespace {

using engine::KeyCode;
using namespace Gloamreel;

// A song catalogue of our own in the test's asset folder.
void WriteCatalogue() {
  // The root is the fixture's temporary folder. Call this before the menu scene loads, since the
  // story entries are built from the catalogue then.
  const std::string songs = engine::AssetPaths::root() + "/songs";
  engine::Files::CreateDirectories(songs);
  // Two B stands before Two A on purpose, so a test can tell track order from file order. Weeks 1
  // and 3 have no songs.
  engine::Files::WriteAtomic(songs + "/catalogue.json", std::string(R"({"songs": [
    {"title": "Warm Up", "stage": 0, "track": 0, "week": 0},
    {"title": "Two B", "stage": 2, "track": 1, "week": 2},
    {"title": "Two A", "stage": 2, "track": 0, "week": 2},
    {"title": "Two C", "stage": 2, "track": 2, "week": 2},
    {"title": "Four", "stage": 4, "track": 0, "week": 4}]})"));
}

class Story : public MenuTest {
 protected:
  // Opens the story menu through the title and main menu, with a catalogue of our own.
  void OpenStory() {
    // The order matters: the catalogue has to exist before the menu is loaded. A failed ASSERT
    // here ends this helper, not the test that called it.
    WriteCatalogue();
    ToMainMenu();
    OpenEntry(0);
    ASSERT_TRUE(Shown(menu().storymodeMenu));
  }
  // The list scrolls through its top padding: 0 for the first entry, then one entry pitch further
  // below zero for each entry down.
  int Padding() { return story().weeksLayout->padding.top; }
  std::string ScoreText() { return story().weekScore->text; }
};

TEST_F(Story, EntriesComeFromTheCatalogueAndEndWithTwoLinks) {
  OpenStory();
  // Eleven weeks, 0 to 10, then the links at 11 and 12. Weeks without songs keep their place, so
  // an entry's index is its week number.
  ASSERT_EQ(story().weeks.size(), 13u);
  // Sorted by track number, although the file lists Two B first.
  EXPECT_EQ(story().weeks[2]->tracks, (std::vector<std::string>{"Two A", "Two B", "Two C"}));
  // Stage names as players read them: "LanternHall" is shown "Lantern Hall".
  EXPECT_EQ(story().weeks[2]->weekName, "Lantern Hall");
  EXPECT_EQ(story().weeks[5]->weekName, "Arcade");
  EXPECT_TRUE(story().weeks[1]->tracks.empty());
  EXPECT_TRUE(story().weeks[11]->tracks.empty());
  EXPECT_EQ(story().weekName->text, GlobalDataSfutt::stages[0]);
  EXPECT_EQ(story().weekTracks->text, StoryMode::ShownTracks({"Warm Up"}));
  EXPECT_EQ(ScoreText(), "SCORE: 0");
}

TEST_F(Story, TracksAreShownOnOneLine) {
  EXPECT_EQ(StoryMode::TracksText({"One", "Two", "Three"}), "One, Two, Three");
  // A dot becomes a comma and a space as well. The space that followed it stays, which gives the
  // two spaces after "Mr,".
  EXPECT_EQ(StoryMode::TracksText({"Mr. Brightside", "B"}), "Mr,  Brightside, B");
  EXPECT_EQ(StoryMode::TracksText({}), "");
  // As shown, a list that wraps does so between titles: their own spaces do not break.
  const std::string nbsp = "\xC2\xA0";
  // Spaces inside a title become non-breaking, while the one after the comma stays ordinary and is
  // the only place a line can wrap.
  EXPECT_EQ(StoryMode::ShownTracks({"Red Ribbon Drum", "Ember Parade"}),
            "Red" + nbsp + "Ribbon" + nbsp + "Drum, Ember" + nbsp + "Parade");
}

TEST_F(Story, EachWeekPreviewsTheOpponentItsSongsAreSungAgainst) {
  // Hands the catalogue over directly, with no file or menu. FromText takes a bare array here,
  // while the file wraps its array in an object.
  SongCatalogue::SetGame(SongCatalogue::FromText(R"([
    {"title": "Only", "stage": 0, "track": 0, "week": 0, "player2": "dad"},
    {"title": "A", "stage": 1, "track": 0, "week": 1, "player2": "dad"},
    {"title": "B", "stage": 1, "track": 1, "week": 1, "player2": "neighbor"},
    {"title": "C", "stage": 1, "track": 2, "week": 1, "player2": "neighbor"},
    {"title": "Tie one", "stage": 2, "track": 0, "week": 2, "player2": "skater"},
    {"title": "Tie two", "stage": 2, "track": 1, "week": 2, "player2": "sailor"},
    {"title": "Nameless", "stage": 3, "track": 0, "week": 3}])"));
  EXPECT_EQ(StoryMode::WeekOpponent({"Only"}), "dad") << "week 0's one song is sung against dad";
  // Two of the three songs name neighbor and one names dad, so the first song does not decide
  // unless there is a tie.
  EXPECT_EQ(StoryMode::WeekOpponent({"A", "B", "C"}), "neighbor") << "most of the week's songs";
  EXPECT_EQ(StoryMode::WeekOpponent({"Tie one", "Tie two"}), "skater") << "a tie goes to the first song's";
  // A song without an opponent and a title that is not in the catalogue both count for nothing,
  // which leaves an empty name.
  EXPECT_EQ(StoryMode::WeekOpponent({"Nameless", "Unknown"}), "");
}

// Unlike the options captions, this list stops at both ends instead of wrapping.
TEST_F(Story, KeysMoveTheSelectionAndScrollOneEntryPerMove) {
  OpenStory();
  EXPECT_EQ(story().selectedWeek, 0);
  Press(KeyCode::UpArrow);
  EXPECT_EQ(story().selectedWeek, 0) << "Up on the first entry does nothing";
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  // The selection moves at once but the padding glides after it, so time has to pass before the
  // padding is checked.
  h.RunFor(1.0);
  EXPECT_EQ(story().selectedWeek, 2);
  EXPECT_EQ(Padding(), -2 * StoryMode::kEntryPitch);
  EXPECT_EQ(story().weekTracks->text, StoryMode::ShownTracks({"Two A", "Two B", "Two C"}));
  EXPECT_EQ(GlobalDataSfutt::selectedWeek, 0) << "the keys change only the menu's selection";
  // From 2, fifteen presses would reach 17; the selection stops at 12.
  for (int i = 0; i < 15; ++i) Press(KeyCode::DownArrow);
  h.RunFor(1.0);
  EXPECT_EQ(story().selectedWeek, 12) << "Down on the last entry does nothing";
  EXPECT_EQ(Padding(), -12 * StoryMode::kEntryPitch);
}

TEST_F(Story, OpensOnTheGlobalWeekWithItsPadding) {
  GlobalDataSfutt::selectedWeek = 4;
  // A week's score is stored under this exact key plus the week number. The spelling is part of
  // the saved data, so correcting it would lose stored scores.
  engine::Settings::SetInt("slectedWeek4", 1234);
  OpenStory();
  EXPECT_EQ(story().selectedWeek, 4);
  // Four entries of 190 each.
  EXPECT_EQ(Padding(), -760);
  EXPECT_EQ(ScoreText(), "SCORE: 1234");
  EXPECT_EQ(GlobalDataSfutt::weekDead, 7);
}

// The keys left the global week at 0, so reopening goes back to entry 0. The padding, which had
// scrolled three entries down, has to go back with it.
TEST_F(Story, ReopenedAfterScrollingTheListShowsTheSelectedEntryInPlace) {
  OpenStory();
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  h.RunFor(1.0);
  Press(KeyCode::Escape);
  h.RunFor(1.3);
  OpenEntry(0);
  EXPECT_EQ(story().selectedWeek, 0);
  EXPECT_EQ(Padding(), 0);
}

TEST_F(Story, ThePreviewShowsTheSelectedWeeksOpponentEachTimeTheMenuOpens) {
  OpenStory();
  ASSERT_TRUE(story().oponenent);
  // The animator's states carry the weeks' shown names, so renaming a week without its state would
  // break the preview.
  EXPECT_TRUE(story().oponenent->GetCurrentAnimatorStateInfo().IsName(story().weeks[0]->weekName));
  Press(KeyCode::Escape);
  h.RunFor(1.3);
  // Opened again on another week (the preview's animator starts over when switched on).
  GlobalDataSfutt::selectedWeek = 2;
  OpenEntry(0);
  // Checked a frame later, when an animator that had fallen back to its first state would show it.
  h.Step();
  EXPECT_TRUE(story().oponenent->GetCurrentAnimatorStateInfo().IsName(story().weeks[2]->weekName));
  Press(KeyCode::UpArrow);
  EXPECT_TRUE(story().oponenent->GetCurrentAnimatorStateInfo().IsName(story().weeks[1]->weekName));
}

TEST_F(Story, NoStoredDifficultyMeansNormalAndIsStored) {
  OpenStory();
  EXPECT_EQ(story().selectedDifficulty, 1);
  // Opening the menu is enough to store the default; no difficulty key was pressed.
  EXPECT_EQ(engine::Settings::GetInt("selectedDifficulty", -1), 1);
  // Freeplay, opened afterwards, starts on Normal too.
  Press(KeyCode::Escape);
  h.RunFor(1.3);
  // Both menus read the same setting, so freeplay finds the 1 that story mode stored.
  OpenEntry(1);
  EXPECT_EQ(freeplay().selectedDifficulty, 1);
}

TEST_F(Story, DifficultyKeysWrapAndOnlyTheButtonsStore) {
  engine::Settings::SetInt("selectedDifficulty", 0);
  OpenStory();
  // Left from 0 wraps to 2. The arrow key changes the menu's own choice and picture, and the
  // setting stays 0.
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(story().selectedDifficulty, 2);
  EXPECT_EQ(story().difficultyImage->sprite, story().difficulties[2]);
  EXPECT_EQ(engine::Settings::GetInt("selectedDifficulty", -1), 0);
  story().clickRight();
  EXPECT_EQ(story().selectedDifficulty, 0);
  EXPECT_EQ(engine::Settings::GetInt("selectedDifficulty", -1), 0);
  // The first click went from 2 to 0, which equals the value already stored and so proves nothing.
  // This second one, to 1, shows that the button stores.
  story().clickRight();
  EXPECT_EQ(engine::Settings::GetInt("selectedDifficulty", -1), 1);
}

TEST_F(Story, ReturnStartsTheSelectedWeekAndItsScoresGoToThatWeek) {
  OpenStory();
  Press(KeyCode::RightArrow);  // Hard
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  h.RunFor(0.8);
  // Leftovers are planted so that the zeros below show a real reset and not just the starting
  // values.
  WeekResults::totals.songs = 3;  // the totals an earlier week left
  WeekResults::totals.stats.currentScore = 500;
  Press(KeyCode::Return);
  EXPECT_TRUE(GlobalDataSfutt::isStoryMode);
  EXPECT_EQ(WeekResults::totals.songs, 0) << "the week's totals start again";
  EXPECT_EQ(WeekResults::totals.stats.currentScore, 0);
  EXPECT_EQ(GlobalDataSfutt::weekSongs, (std::vector<std::string>{"Two A", "Two B", "Two C"}));
  // All the play scene needs is set on the key press, well before the scene loads.
  EXPECT_EQ(GlobalDataSfutt::currentWeekSong, 0);
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "Two A");
  EXPECT_EQ(GlobalDataSfutt::selectedDifficulty, Diffuculty::Hard);
  EXPECT_EQ(GlobalDataSfutt::selectedStage, 2);
  EXPECT_EQ(GlobalDataSfutt::selectedWeek, 2) << "a week started with the keys scores for itself";
  EXPECT_EQ(GlobalDataSfutt::songPath, story().weeks[2]->songsPath);
  EXPECT_EQ(playLoads, 0);
  // Just over the 1.2 second delay, so the load falls inside this run; the check above shows that
  // it had not happened earlier.
  h.RunFor(1.25);
  EXPECT_EQ(playLoads, 1) << "the play scene loads 1.2 s after the start";
}

TEST_F(Story, AWeekWithoutSongsAndTheLinksNeverStartAWeek) {
  OpenStory();
  Press(KeyCode::DownArrow);  // week 1: no songs in this catalogue
  // A week without songs logs an error and stays in the menu, since there would be no first song
  // to load.
  Press(KeyCode::Return);
  h.RunFor(1.5);
  EXPECT_EQ(playLoads, 0);
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "Week 1 has no songs"));
  // From week 1, ten steps lead to 11, the first link.
  for (int i = 0; i < 10; ++i) story().clickDown();
  EXPECT_EQ(story().selectedWeek, 11);
  Press(KeyCode::Return);
  h.RunFor(1.5);
  EXPECT_EQ(playLoads, 0) << "a link never starts a week";
}

TEST_F(Story, TheLinkEntriesSayWhatTheyDoAndReturnOpensTheirPages) {
  OpenStory();
  for (int i = 0; i < 11; ++i) Press(KeyCode::DownArrow);
  h.RunFor(1.0);
  ASSERT_EQ(story().selectedWeek, 11);
  // On a link the track line describes the page instead, and the score is blank because a link has
  // none.
  EXPECT_NE(story().weekTracks->text.find("store page"), std::string::npos) << story().weekTracks->text;
  EXPECT_EQ(story().tracksTitle->text, "LINK");
  EXPECT_EQ(story().playLabel->text, "OPEN");
  EXPECT_EQ(ScoreText(), "");
  // Opening a page leaves the menu running, so the very next Down still moves on to the second
  // link.
  Press(KeyCode::Return);
  Press(KeyCode::DownArrow);
  EXPECT_NE(story().weekTracks->text.find("mod page"), std::string::npos) << story().weekTracks->text;
  Press(KeyCode::Return);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://store.gloamreel.example/app/org.gloamreel.Gloamreel");
  EXPECT_EQ(opened[1], "https://gloamreel.example/mods");
  h.RunFor(1.5);
  EXPECT_EQ(playLoads, 0);
  // Back on a week, it reads as one again.
  Press(KeyCode::UpArrow);
  Press(KeyCode::UpArrow);
  EXPECT_EQ(story().tracksTitle->text, "TRACKS");
  EXPECT_EQ(story().playLabel->text, "PLAY");
}

TEST_F(Story, TheLinkEntriesOpenTheirPages) {
  // A stored address replaces the built-in mod page; the store link stays as it was.
  engine::Settings::SetString("modPageUrl", "https://mods.example.org/gloamreel?sort=new");
  OpenStory();
  for (int i = 0; i < 11; ++i) story().clickDown();
  story().clickOK();
  story().clickDown();
  story().clickOK();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://store.gloamreel.example/app/org.gloamreel.Gloamreel");
  EXPECT_EQ(opened[1], "https://mods.example.org/gloamreel?sort=new");
  EXPECT_EQ(playLoads, 0);

  // An address that is not a web page is refused.
  engine::Settings::SetString("modPageUrl", "file:///etc/passwd");
  story().clickOK();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "Refused to open"));
}

class WeekProgression : public MenuTest {
 protected:
  // The state LoadWeek leaves for week 2, as the play scene sees it when a song ends.
  void StartWeek2() {
    // The catalogue is written here because the menu scene loads later in these tests and builds
    // its week list from it.
    WriteCatalogue();
    MenuMenager::isStartMenuActive = true;  // the title was passed before the week began
    GlobalDataSfutt::isStoryMode = true;
    GlobalDataSfutt::weekSongs = {"Two A", "Two B", "Two C"};
    GlobalDataSfutt::currentWeekSong = 0;
    GlobalDataSfutt::selectedStage = 2;
    GlobalDataSfutt::selectedWeek = 2;
    GlobalDataSfutt::songNameToLoad = "Two A";
  }
  // The end of a story song: the play scene hands over the song's score.
  void FinishSong(int score) {
    GlobalDataSfutt::weekScore = score;
    GlobalDataSfutt::LoadNextStoryModeSong();
    h.Step();
  }
};

TEST_F(WeekProgression, ThreeSongsAddUpAndTheMenuOpensOnTheNextWeek) {
  // An earlier score for the week is added to, not replaced: 50 + 100 + 200 + 300 = 650.
  engine::Settings::SetInt("slectedWeek2", 50);
  StartWeek2();
  const int scores[3] = {100, 200, 300};
  const char* next[2] = {"Two B", "Two C"};
  for (int i = 0; i < 3; ++i) {
    FinishSong(scores[i]);
    // Cleared after each song; otherwise the next one would count this score again.
    EXPECT_EQ(GlobalDataSfutt::weekScore, 0);
    EXPECT_EQ(GlobalDataSfutt::weekDead, 7);
    if (i < 2) {
      EXPECT_EQ(GlobalDataSfutt::songNameToLoad, next[i]);
      // liveMod2 holds the index of the song to resume at: 1 after the first song, 2 after the
      // second, and 0 again once the week is complete.
      EXPECT_EQ(engine::Settings::GetInt("liveMod2", -1), i + 1);
      EXPECT_EQ(playLoads, i + 1) << "the play scene starts again for the next song";
    }
  }
  EXPECT_EQ(engine::Settings::GetInt("slectedWeek2", -1), 650);
  EXPECT_EQ(engine::Settings::GetInt("liveMod2", -1), 0);
  // Finishing the last song moves the global week on by one, and the story menu opens on it.
  EXPECT_EQ(GlobalDataSfutt::selectedWeek, 3);
  EXPECT_TRUE(h.LogContains("this currentWeekSong 0"));
  EXPECT_TRUE(h.LogContains("this currentWeekSong 3"));
  ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 0) << "back to the menu scene";
  // The menu scene opens the story menu on week 3.
  h.Step();
  EXPECT_TRUE(Shown(menu().storymodeMenu));
  EXPECT_EQ(story().selectedWeek, 3);
  EXPECT_EQ(story().weeksLayout->padding.top, -570);
}

TEST_F(WeekProgression, AWeekQuitInItsSecondSongResumesThere) {
  StartWeek2();
  FinishSong(100);  // the first song is done: the second one is next
  // Quitting the second song: back to the menu without a score.
  GlobalDataSfutt::GoToMainMenu();
  h.Step();
  ASSERT_TRUE(MenuMenager::instance) << "the menu scene is loaded";
  EXPECT_EQ(engine::Settings::GetInt("liveMod2", -1), 1);
  // Starting week 2 again from the story menu.
  GlobalDataSfutt::selectedWeek = 2;
  const std::vector<std::string> tracks = story().weeks[2]->tracks;
  story().clickOK();
  h.RunFor(1.3);
  // One load came from the end of the first song, the other from starting the week again.
  EXPECT_EQ(playLoads, 2);
  // Starting a week puts currentWeekSong at 0 even when there is progress; the resume point is
  // kept in the setting alone.
  EXPECT_EQ(GlobalDataSfutt::currentWeekSong, 0);
  // The play scene resumes at the stored song.
  const int resume = engine::Settings::GetInt("liveMod" + std::to_string(GlobalDataSfutt::selectedStage), 0);
  ASSERT_EQ(resume, 1);
  EXPECT_EQ(GlobalDataSfutt::weekSongs.at(std::size_t(resume)), tracks.at(1));
  EXPECT_EQ(tracks.at(1), "Two B");
}

TEST_F(WeekProgression, AWeekScoreSaturatesInsteadOfWrapping) {
  // 2147483000 + 5000 would pass the largest 32-bit int by 4353, so the sum has to stop at
  // 2147483647 and not turn negative.
  engine::Settings::SetInt("slectedWeek2", 2147483000);
  StartWeek2();
  FinishSong(5000);
  EXPECT_EQ(engine::Settings::GetInt("slectedWeek2", 0), 2147483647);
}

}  // namespace
}  // namespace menu_test
