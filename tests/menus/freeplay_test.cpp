// Freeplay: the list built from the statistics folder and the mods, the figures shown, the
// scrolling with its wrap, the difficulty, the bot toggle and starting a song.
#include <thread>

#include "menu_test_support.h"
#include "menus/play_song.h"

namespace menu_test {
namespace {

using engine::KeyCode;
using namespace Gloamreel;

// Tests put statistics folders, mods and settings in place before OpenFreeplay, then read the rows
// the menu built from them.
class Freeplay : public MenuTest {
 protected:
  // ASSERT_TRUE needs a function that returns void, and a failure here leaves this helper while
  // the calling test goes on.
  void OpenFreeplay() {
    ToMainMenu();
    OpenEntry(1);
    ASSERT_TRUE(Shown(menu().freeplayMenu));
  }
  // A null row becomes "(gone)", so a lost row shows up as a readable mismatch in the comparison
  // instead of a crash.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (auto& row : freeplay().items) out.push_back(row ? row->songName : "(gone)");
    return out;
  }
  // The list scrolls by changing the layout's top padding, so a smaller value means it is scrolled
  // further down.
  int Padding() { return freeplay().layout()->padding.top; }
  // Folders are made a little apart so that their creation times differ.
  static void SaveStatsApart(const std::string& title, int score) {
    // The numbers are the score, the misses and the combo, in that order.
    SaveStats(title, score, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
};

TEST_F(Freeplay, RowsFollowTheFoldersCreationTimeThenTheModsSongs) {
  // The titles are saved in neither alphabetical nor reverse alphabetical order, so sorting the
  // rows by name either way would fail the comparison below.
  SaveStatsApart("Zebra Crossing", 10);
  SaveStatsApart("Apple Pie", 20);
  SaveStatsApart("Midnight", 30);
  Mod mod;
  mod.modPath = h.dataDir() + "/mods/Mine";
  mod.songNames = {"Mod One", "Mod Two"};
  // The mod is put in by hand with no songs written to disk. The flag on the next line marks the
  // scan as done, so loading the menu keeps this list.
  GlobalDataSfutt::mods = {mod};
  GlobalDataSfutt::hasLoadedMods = true;  // as the mod scan leaves it
  OpenFreeplay();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Zebra Crossing", "Apple Pie", "Midnight", "Mod One", "Mod Two"}));
  EXPECT_EQ(freeplay().length(), 5);
  // Ids run on from the saved songs into the mod songs without starting again: "Mod One" is 3 and
  // "Mod Two" is 4.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(freeplay().items[i]->id, i);
  // A row's songPath is the folder that holds the song's own folder: the statistics folder for
  // saved songs, the mod's folder for mod songs.
  EXPECT_EQ(freeplay().items[0]->songPath, StatsFolder());
  EXPECT_EQ(freeplay().items[3]->songPath, mod.modPath);
  EXPECT_FALSE(freeplay().items[3]->songStats.has_value());
  EXPECT_EQ(h.CountLog("File not found"), 2) << "one line per mod song without statistics";
}

TEST_F(Freeplay, ModSongsAloneAreRowsZeroAndOneWithTheFirstEnlarged) {
  Mod mod;
  mod.modPath = h.dataDir() + "/mods/Mine";
  mod.songNames = {"Mod One", "Mod Two"};
  GlobalDataSfutt::mods = {mod};
  GlobalDataSfutt::hasLoadedMods = true;  // as the mod scan leaves it
  OpenFreeplay();
  ASSERT_EQ(Rows(), (std::vector<std::string>{"Mod One", "Mod Two"}));
  auto* first = freeplay().items[0]->GetComponent<engine::Text>();
  auto* second = freeplay().items[1]->GetComponent<engine::Text>();
  // Row 0 is selected on opening and drawn half as large again, so a second row at 40 needs a
  // first row at 60. Mod rows must therefore count from 0 when there are no saved songs.
  EXPECT_EQ(first->fontSize, second->fontSize * 3 / 2);
}

TEST_F(Freeplay, StatisticsTextShowsTheRowsFigures) {
  SaveStatsApart("With Figures", 0);
  // Saving again under the same title replaces the zero figures but keeps the earlier folder, so
  // this row still comes before "No File".
  SaveStats("With Figures", 12345, 6, 78);
  // A folder without a statistics file still gets a row, and that row shows zeros.
  engine::Files::CreateDirectories(StatsFolder() + "/No File");
  engine::Settings::SetInt("selectedDifficulty", 1);
  OpenFreeplay();
  ASSERT_EQ(Rows(), (std::vector<std::string>{"With Figures", "No File"}));
  EXPECT_EQ(freeplay().stats->text,
            "Stats:\n\nScore:12345\n\nMisses:6\n\nCombo:78\n\nSelected Difficulty:\n\n< Normal >");
  Press(KeyCode::DownArrow);
  // Moving to the row without figures must replace the previous row's 12345, 6 and 78 with zeros.
  EXPECT_EQ(freeplay().stats->text, "Stats:\n\nScore:0\n\nMisses:0\n\nCombo:0\n\nSelected Difficulty:\n\n< Normal >");
}

TEST_F(Freeplay, ADamagedStatisticsFileCostsOnlyItsOwnRow) {
  SaveStatsApart("Before", 1);
  engine::Files::CreateDirectories(StatsFolder() + "/Broken");
  engine::Files::WriteAtomic(StatsFolder() + "/Broken/stats.dat", std::string("this is not a statistics file"));
  // "Broken" is made without SaveStatsApart, so it needs its own pause to get a creation time
  // before "After".
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  SaveStatsApart("After", 3);
  OpenFreeplay();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Before", "Broken", "After"}));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "The statistics of \"Broken\" cannot be read"));
  EXPECT_FALSE(freeplay().items[1]->songStats.has_value());
  ASSERT_TRUE(freeplay().items[2]->songStats.has_value());
  // The score of 3 shows that reading went on past the damaged file to the next folder.
  EXPECT_EQ(freeplay().items[2]->songStats->currentScore, 3);
}

TEST_F(Freeplay, AnEmptyListSaysHowToFillItAndReturnDoesNothing) {
  OpenFreeplay();
  EXPECT_EQ(freeplay().stats->text, FreeplayMenu::kEmptyListText);
  ASSERT_TRUE(freeplay().highlight);
  EXPECT_FALSE(freeplay().highlight->activeSelf()) << "no highlighted blank row";
  Press(KeyCode::Return);
  Press(KeyCode::DownArrow);
  // The OK press is kept in the static freeplayItem::isOkSlicked for a row to take. With no rows
  // it has to be cleared, or a list shown later could start a song by itself.
  freeplay().ClickOk();
  // The wait is longer than the 1.25 to 1.3 s after which the other tests find a song loaded, so a
  // late start would be caught too.
  h.RunFor(1.5);
  EXPECT_EQ(playLoads, 0);
  EXPECT_FALSE(freeplayItem::isOkSlicked) << "an OK press nothing could take is not kept for later";
}

TEST_F(Freeplay, WrapScrollsTheListByAllButOneRow) {
  for (const char* t : {"A", "B", "C", "D"}) SaveStatsApart(t, 0);
  OpenFreeplay();
  const int start = Padding();
  for (int i = 0; i < 3; ++i) Press(KeyCode::DownArrow);
  h.RunFor(0.6);
  EXPECT_EQ(freeplay().selectedItem, 3);
  // Three steps down four rows take three row pitches off the padding. The wrap to row 0 gives all
  // three back at once, and the wrap to row 3 takes them off again.
  EXPECT_EQ(Padding(), start - 3 * FreeplayMenu::kRowPitch);
  Press(KeyCode::DownArrow);  // from the last row to the first
  h.RunFor(0.6);
  EXPECT_EQ(freeplay().selectedItem, 0);
  EXPECT_EQ(Padding(), start) << "moved back by (lenght - 1) x 208";
  Press(KeyCode::UpArrow);  // from the first row to the last
  h.RunFor(0.6);
  EXPECT_EQ(freeplay().selectedItem, 3);
  EXPECT_EQ(Padding(), start - 3 * FreeplayMenu::kRowPitch);
}

TEST_F(Freeplay, DifficultyWrapsAndOnlyTheButtonsStoreIt) {
  engine::Settings::SetInt("selectedDifficulty", 0);
  OpenFreeplay();
  ASSERT_EQ(freeplay().selectedDifficulty, 0);
  // Difficulties run 0 Easy, 1 Normal, 2 Hard. Left from 0 wraps to 2, and Right from 2 wraps to
  // 0.
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(freeplay().selectedDifficulty, 2) << "Left on Easy gives Hard";
  Press(KeyCode::RightArrow);
  EXPECT_EQ(freeplay().selectedDifficulty, 0) << "Right on Hard gives Easy";
  EXPECT_EQ(engine::Settings::GetInt("selectedDifficulty", -1), 0);
  freeplay().ClickLeft();
  // The button wraps from 0 to 2 as the key does, and here the new value reaches the settings.
  EXPECT_EQ(engine::Settings::GetInt("selectedDifficulty", -1), 2);
}

TEST_F(Freeplay, NoStoredDifficultyMeansHard) {
  OpenFreeplay();
  EXPECT_EQ(freeplay().selectedDifficulty, 2);
}

TEST_F(Freeplay, ReturnStartsTheSelectedRowsSong) {
  SaveStatsApart("First", 0);
  SaveStatsApart("Second", 0);
  engine::Settings::SetInt("selectedDifficulty", 1);
  // Story mode is set beforehand so that the check after Return proves that starting from freeplay
  // clears it.
  GlobalDataSfutt::isStoryMode = true;
  OpenFreeplay();
  EXPECT_TRUE(freeplay().highlight->activeSelf()) << "the selected row is marked";
  Press(KeyCode::DownArrow);
  h.RunFor(0.5);
  Press(KeyCode::Return);
  EXPECT_FALSE(GlobalDataSfutt::isStoryMode);
  // Mode, difficulty and path are set as soon as Return is pressed, while the song's name is
  // checked after the delay before loading.
  EXPECT_EQ(GlobalDataSfutt::selectedDifficulty, Diffuculty::Normal);
  EXPECT_EQ(GlobalDataSfutt::songPath, StatsFolder());
  h.RunFor(1.25);
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "Second");
  EXPECT_EQ(playLoads, 1) << "only the selected row starts";
}

TEST_F(Freeplay, TheOkButtonStartsTheSelectedRowOfAModWithItsFolder) {
  Mod mod;
  mod.modPath = h.dataDir() + "/mods/Mine";
  mod.songNames = {"Mod One"};
  GlobalDataSfutt::mods = {mod};
  GlobalDataSfutt::hasLoadedMods = true;  // as the mod scan leaves it
  OpenFreeplay();
  // Nothing was moved, so the press goes to row 0, the mod's only song.
  freeplay().ClickOk();
  h.RunFor(1.3);
  EXPECT_EQ(playLoads, 1);
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "Mod One");
  EXPECT_EQ(GlobalDataSfutt::songPath, mod.modPath);
}

TEST_F(Freeplay, PlaySongKeepsTheModeAsItWas) {
  SaveStatsApart("Only", 0);
  OpenFreeplay();
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::songPath = "/kept/";
  auto* button = menu().freeplayMenu->AddComponent<PlaySong>();
  h.Step();
  auto* label = engine::GameObject::Create("Label", &menu().freeplayMenu->transform())->AddComponent<engine::Text>();
  label->text = "By Name";
  // PlaySong takes the song's name from the label and leaves the mode and path alone, unlike a
  // freeplay row, which sets both.
  button->LoadSong(label);
  h.RunFor(1.3);
  EXPECT_EQ(playLoads, 1);
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "By Name");
  EXPECT_TRUE(GlobalDataSfutt::isStoryMode);
  EXPECT_EQ(GlobalDataSfutt::songPath, "/kept/");
}

TEST_F(Freeplay, TheBotToggleSetsBotMode) {
  OpenFreeplay();
  ASSERT_TRUE(freeplay().myToggle);
  EXPECT_FALSE(freeplay().myToggle->isOn());
  freeplay().myToggle->SetIsOn(true);
  EXPECT_TRUE(Player::demoMode);
  EXPECT_TRUE(h.LogContains("Toggle is ON"));
  EXPECT_TRUE(h.LogContains("play enemy False"));
  // Shown again, the menu listens once (one line per change, not one per visit).
  Press(KeyCode::Escape);
  // Going back takes 1.2 s, so the main menu is ready before freeplay is opened again.
  h.RunFor(1.3);
  OpenEntry(1);
  EXPECT_FALSE(freeplay().myToggle->isOn()) << "going back cleared bot mode";
  // The first visit's line is cleared so that the count covers the second visit alone. A listener
  // added at each showing would log twice.
  h.ClearLog();
  freeplay().myToggle->SetIsOn(true);
  EXPECT_EQ(h.CountLog("Toggle is ON"), 1);
}

TEST_F(Freeplay, LoadFileReadsTheSongToLoadWhenGivenNoPath) {
  SaveStats("Chosen", 77, 1, 2);
  OpenFreeplay();
  GlobalDataSfutt::songNameToLoad = "Chosen";
  // A path of blanks counts as no path, so the file is found through songNameToLoad.
  auto stat = freeplay().LoadFile("  ");
  ASSERT_TRUE(stat.has_value());
  EXPECT_EQ(stat->currentScore, 77);
  // A path that is given is used as it is, even with "Chosen" still set; a missing file gives no
  // value and an error in the log.
  EXPECT_FALSE(freeplay().LoadFile(h.dataDir() + "/nothing/stats.dat").has_value());
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "File not found"));
}

}  // namespace
}  // namespace menu_test
