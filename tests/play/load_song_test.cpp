// The song controller: track selection, the start of the music, the clock drive, tempo changes,
// pause, the end of a song, statistics, and what happens with bad charts and stages.
#include <gtest/gtest.h>

#include "core/stats_file.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "play/results_card.h"
#include "play_test_support.h"

namespace play_test {
namespace {
using namespace Gloamreel;

// Starts songs through the real play scene with charts and clips put into the test stage
// beforehand. The stage is set up before the scene is loaded, since that is when the controller
// reads it.
class SongFlow : public PlayTest {
 protected:
  // Three tracks on the test stage, told apart by their tempo (100, 110, 120).
  void ThreeTracks() {
    // Taken by reference so that the changes reach the stage itself; a copy would leave it
    // untouched.
    auto& c = TestStage::config();
    c.easy.clear();
    c.insts.clear();
    c.voices.clear();
    for (int i = 0; i < 3; ++i) {
      // One index names a track in all the lists, so the three are filled together: index 2 gives
      // 120 bpm.
      c.easy.push_back(Chart(100 + 10 * i, 2, {}));
      c.insts.push_back(TestStage::SilentClip(5));
      c.voices.push_back(nullptr);
    }
    // All difficulties share the charts, so tests using these tracks need not care which one is
    // selected.
    c.normal = c.hard = c.easy;
  }
  // Looks on disk under the same path the game derives from the title.
  bool StatsSaved(const std::string& title) const { return engine::Files::IsFile(StatsFilePath(title)); }
};

// The title alone is given; stage 0 and track 2 must come from the catalogue. The tempo of 120
// proves that the chart of track 2 was really loaded and not just its index stored.
TEST_F(SongFlow, FreeplayLooksTheTitleUpInTheCatalogue) {
  ThreeTracks();
  SongCatalogue::SetGame(SongCatalogue::FromText(R"([{"title":"Known Song","stage":0,"track":2}])"));
  GlobalDataSfutt::songNameToLoad = "Known Song";
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(RunUntilStarted());
  EXPECT_EQ(GlobalDataSfutt::currentWeekSong, 2);
  EXPECT_EQ(song()->_song->Bpm(), 120);
  EXPECT_TRUE(h.LogContains("freplay song  Known Song"));
  EXPECT_TRUE(h.LogContains("this selscted stage:  0"));
}

TEST_F(SongFlow, AFreeplayTitleMissingFromTheCataloguePlaysWhatWasSelected) {
  ThreeTracks();
  // The entry points at stage 3, so picking it up by mistake would show in selectedStage as well
  // as in the tempo.
  SongCatalogue::SetGame(SongCatalogue::FromText(R"([{"title":"Known Song","stage":3,"track":2}])"));
  GlobalDataSfutt::songNameToLoad = "Unknown Song";
  // Track 1 is the selection that must survive: 110 bpm.
  GlobalDataSfutt::currentWeekSong = 1;
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(RunUntilStarted());
  EXPECT_EQ(GlobalDataSfutt::selectedStage, 0);
  EXPECT_EQ(song()->_song->Bpm(), 110);
  EXPECT_TRUE(h.LogContains("freplay song  Unknown Song"));
}

TEST_F(SongFlow, StoryModePlaysTheStoredTrackOfTheStage) {
  ThreeTracks();
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekSongs = {"One", "Two", "Three"};
  // The stored progress must win over the starting selection, so the third track of the week is
  // played.
  engine::Settings::SetInt("liveMod0", 2);
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(RunUntilStarted());
  EXPECT_EQ(GlobalDataSfutt::currentWeekSong, 2);
  EXPECT_EQ(song()->_song->Bpm(), 120);
  // This line is logged on the freeplay path; its absence shows that the catalogue look-up was
  // passed by.
  EXPECT_FALSE(h.LogContains("freplay song"));
}

// One track with a different tempo per difficulty, so the tempo of the loaded song tells which
// chart list was used.
TEST_F(SongFlow, TheDifficultyChoosesTheChart) {
  auto& c = TestStage::config();
  c.easy = {Chart(101, 1, {})};
  c.normal = {Chart(102, 1, {})};
  c.hard = {Chart(103, 1, {})};
  c.insts = {TestStage::SilentClip(3)};
  c.voices = {nullptr};
  // Only the first entry spells out std::pair: the list's type is deduced from it and the others
  // convert.
  for (auto [d, bpm] : {std::pair{Diffuculty::Easy, 101}, {Diffuculty::Normal, 102}, {Diffuculty::Hard, 103}}) {
    GlobalDataSfutt::selectedDifficulty = d;
    h.LoadScene(kPlayScene);
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(song()->_song->Bpm(), bpm);
  }
}

// Four beats at 120 bpm are 4 x 0.5 = 2 seconds between the song being generated and the music
// starting. The music and the stopwatch must begin on the same frame, or notes would be judged
// against a shifted clock.
TEST_F(SongFlow, MusicAndStopwatchStartTogetherFourBeatsAfterGeneration) {
  Play(Chart(120, 2, {Section{true, {}}}), 5);
  ASSERT_TRUE(h.RunUntil([this] { return song() && song()->_song; }, 2000));
  // The song object appears when generation is done, so this is the start of the four beats.
  const double generated = h.now();
  ASSERT_TRUE(RunUntilStarted());
  EXPECT_NEAR(h.now() - generated, 2.0, 0.002);
  EXPECT_TRUE(song()->inst->isPlaying());
  EXPECT_EQ(song()->inst->clip(), song()->musicClip);
  EXPECT_TRUE(song()->countdown->hasCoundDownStarted);
  // Still 0 on the frame the music starts: the wait beforehand is not counted.
  EXPECT_EQ(song()->stopwatch.ElapsedMilliseconds(), 0);
  // 100 frames of 1 ms each.
  h.Step(100);
  // The stopwatch and the beat clock both follow the music from its first sample.
  EXPECT_EQ(song()->stopwatch.ElapsedMilliseconds(), 100);
  EXPECT_NEAR(Songdata::songPosition, 0.1, 0.002);
}

// During the two seconds before the music the key must do nothing. Afterwards each press turns the
// pause over, and the music, the stopwatch and the pause screen have to change together.
TEST_F(SongFlow, ThePauseKeyWorksOnlyOnceTheSongHasStarted) {
  Play(Chart(120, 2, {}), 8);
  ASSERT_TRUE(h.RunUntil([this] { return song() && song()->_song; }, 2000));
  h.input().KeyDownAt(h.now() + 0.01, engine::KeyCode::Return);
  h.input().KeyUpAt(h.now() + 0.02, engine::KeyCode::Return);
  // Covers both the press and the release, well inside the two-second wait.
  h.RunFor(0.05);
  EXPECT_FALSE(song()->paused);
  ASSERT_TRUE(RunUntilStopwatch(100));
  // The third press shows that a song can be paused again after it was resumed.
  for (bool expectPaused : {true, false, true}) {
    h.input().KeyDownAt(h.now() + 0.005, engine::KeyCode::Return);
    h.input().KeyUpAt(h.now() + 0.010, engine::KeyCode::Return);
    h.RunFor(0.02);
    EXPECT_EQ(song()->paused, expectPaused);
    EXPECT_EQ(song()->inst->isPlaying(), !expectPaused);
    EXPECT_EQ(song()->stopwatch.IsRunning(), !expectPaused);
    EXPECT_EQ(song()->pauseScreen->activeInHierarchy(), expectPaused);
  }
}

// The bot plays two notes in 1.5 seconds of music. The end must then clear bot mode, ask for one
// advert, save the statistics and show the results, in that order of checks, before the menu is
// reached.
TEST_F(SongFlow, TheSongEndsAtTheEndOfItsMusicAndSavesTheStatistics) {
  Player::demoMode = true;
  GlobalDataSfutt::songNameToLoad = "Ending Song";
  Play(Chart(120, 2, {Section{true, {N("500", "0"), N("700", "1")}}}), 1.5);
  ASSERT_TRUE(RunUntilStarted());
  ASSERT_TRUE(h.RunUntil([this] { return song()->songFinished(); }, 3000));
  EXPECT_NEAR(Songdata::songPosition, 1.5, 0.002);
  EXPECT_FALSE(Player::demoMode);
  EXPECT_EQ(engine::Adverts::interstitialRequests(), 1);
  ASSERT_TRUE(StatsSaved("Ending Song"));
  // Read back from disk, so writing and reading are checked together: two Sick hits at 10 points
  // each.
  const PlayerStat saved = ReadStatsFile(StatsFilePath("Ending Song"));
  EXPECT_EQ(saved.hitNotes, 2);
  EXPECT_EQ(saved.totalSickHits, 2);
  EXPECT_EQ(saved.currentScore, 20);
  // The results card (until Return), then the fade, then the menu.
  ASSERT_TRUE(ResultsCard::instance && ResultsCard::instance->showing());
  // The way out has not begun yet: it waits for the results card.
  EXPECT_FALSE(song()->isExiting());
  h.input().KeyDownAt(h.now() + 0.001, engine::KeyCode::Return);
  h.Step(2);
  EXPECT_TRUE(song()->isExiting());
  // The fade takes longer than 1.1 seconds and is over by 1.3, which is why other tests here wait
  // 1.3 seconds for the menu.
  h.RunFor(1.1);
  EXPECT_FALSE(MenuLoaded());
  h.RunFor(0.2);
  EXPECT_TRUE(MenuLoaded());
}

// A music player that is not playing means the song is over, but a paused song's player is not
// playing either. The end check therefore has to hold off during a pause and act on the first
// frame after it.
TEST_F(SongFlow, ASongWhosePlayerStopsEarlyEndsAtOnceButNeverWhilePaused) {
  Play(Chart(120, 2, {}), 20);
  ASSERT_TRUE(RunUntilStopwatch(300));
  song()->PauseSong();
  song()->inst->Stop();
  h.RunFor(0.2);
  EXPECT_FALSE(song()->songFinished());
  song()->ContinueSong();
  h.Step();
  EXPECT_TRUE(song()->songFinished());
  // The clip is 20 seconds long, so the song ended because of the stop and not by reaching its
  // end.
  EXPECT_LT(Songdata::songPosition, 1.0);
}

// Statistics belong to songs that were finished; neither way of leaving early may write a file.
TEST_F(SongFlow, QuittingAndRestartingSaveNothing) {
  GlobalDataSfutt::songNameToLoad = "Left Early";
  Play(Chart(120, 2, {}), 20);
  ASSERT_TRUE(RunUntilStopwatch(100));
  song()->RestartSong();
  // Lets the restart take hold. The old stopwatch has already reached 100, so without this frame
  // the wait below could be met by the song being left.
  h.Step();
  ASSERT_TRUE(RunUntilStopwatch(100));
  song()->QuitSong();
  h.RunFor(1.3);
  EXPECT_TRUE(MenuLoaded());
  EXPECT_FALSE(StatsSaved("Left Early"));
}

// The skip flag is used up at once and the song ends without being played: its statistics are
// saved, but no advert is requested and bot mode keeps its value, both unlike a normal ending.
TEST_F(SongFlow, ASkippedWeekSongGoesStraightToTheEnd) {
  GlobalDataSfutt::isWeekSkiped = true;
  GlobalDataSfutt::songNameToLoad = "Skipped Song";
  Player::demoMode = true;
  Play(Chart(120, 2, {}), 20);
  h.Step();
  // Left set, the flag would skip the next song as well.
  EXPECT_FALSE(GlobalDataSfutt::isWeekSkiped);
  EXPECT_TRUE(StatsSaved("Skipped Song"));
  EXPECT_TRUE(Player::demoMode);  // the skip leaves bot mode alone
  EXPECT_EQ(engine::Adverts::interstitialRequests(), 0);
  h.RunFor(1.3);
  EXPECT_TRUE(MenuLoaded());
}

TEST_F(SongFlow, TempoChangesApplyAtTheirSectionOnly) {
  // At 120 bpm a section (16 steps) lasts 2 s. Section 1 lists two changes' worth of events:
  // the chart can only mark one per section, so the second event is added by hand.
  Play(Chart(120, 2, {Section{true, {}}, Section{true, {}, 60, true}}), 10);
  ASSERT_TRUE(RunUntilStarted());
  // Added after the start, when the list made from the chart exists. It names the same section
  // with a different tempo, so a second change applied there would leave 90 instead of 60.
  song()->bpmChangeEvents.emplace_back(90, 1);
  // 1900 and 2100 stand on either side of the section border at 2000 ms.
  ASSERT_TRUE(RunUntilStopwatch(1900));
  EXPECT_FLOAT_EQ(Songdata::bpm, 120);
  ASSERT_TRUE(RunUntilStopwatch(2100));
  EXPECT_EQ(Songdata::currSection, 1);
  EXPECT_FLOAT_EQ(Songdata::bpm, 60);
  EXPECT_TRUE(h.LogContains("Reached BpmChangeEvent at section 1, changing bpm from 120 to 60..."));
  // One line for two events of the section: the first was applied and the second was not.
  EXPECT_EQ(h.CountLog("Reached BpmChangeEvent"), 1);
}

// Shares the helpers above; its tests start songs that cannot be played or saved as they should
// be.
class BadInput : public SongFlow {};

// One text is not JSON at all; the other is well formed but has a tempo of 0. Both must end in a
// readable error rather than a started song.
TEST_F(BadInput, AChartThatCannotBeReadShowsItsErrorAndWaitsForTheWayBack) {
  for (const char* chart : {"{not a chart", "{\"song\":{\"bpm\":0,\"speed\":1,\"notes\":[]}}"}) {
    SCOPED_TRACE(chart);
    Play(chart);
    h.RunFor(1.0);
    ASSERT_FALSE(song()->loadError().empty());
    EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "The chart cannot be played"));
    EXPECT_TRUE(song()->errorPanel->activeInHierarchy());
    EXPECT_NE(song()->errorText->text.find(song()->loadError()), std::string::npos);
    // No return by itself, however long the player reads: the menu comes only after a key.
    h.RunFor(3);
    EXPECT_FALSE(song()->songStarted);
    EXPECT_FALSE(MenuLoaded());
    h.input().KeyDownAt(h.now() + 0.01, engine::KeyCode::Escape);
    h.input().KeyUpAt(h.now() + 0.02, engine::KeyCode::Escape);
    h.RunFor(1.3);
    EXPECT_TRUE(MenuLoaded());
  }
}

// Three tracks have the indices 0 to 2, so 3 is one past the end. Unlike an unreadable chart, a
// missing track leads back to the menu without a key being pressed.
TEST_F(BadInput, AStageWithoutTheTrackGoesBackToTheMenu) {
  ThreeTracks();
  GlobalDataSfutt::currentWeekSong = 3;  // freeplay with a title the catalogue lacks
  h.LoadScene(kPlayScene);
  h.RunFor(0.2);
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "stage \"TestStage\" (index 0) has no easy chart for track index 3"));
  h.RunFor(1.3);
  EXPECT_TRUE(MenuLoaded());

  // A chart for the track but no instrumental.
  TestStage::config().insts.pop_back();
  GlobalDataSfutt::currentWeekSong = 2;
  h.LoadScene(kPlayScene);
  h.RunFor(0.3);
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "has no instsWeek entry for track index 2"));
}

TEST_F(BadInput, AStageSceneMissingFromTheBuildIsReported) {
  // The name is replaced before the song is loaded; the index stays valid, so it is the scene
  // itself that is not found.
  GlobalDataSfutt::stages[0] = "Nowhere";
  Play(Chart(120, 2, {}));
  h.RunFor(0.1);
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "stage \"Nowhere\" (index 0) is not in this build"));
  h.RunFor(1.3);
  EXPECT_TRUE(MenuLoaded());
}

TEST_F(BadInput, StatisticsThatCannotBeWrittenDoNotStopTheSongEnding) {
  // A title with a path in it makes saving fail, which must be logged without holding up the way
  // to the menu.
  GlobalDataSfutt::songNameToLoad = "../outside";
  Play(Chart(120, 2, {}), 0.5);
  ASSERT_TRUE(h.RunUntil([this] { return song() && song()->songFinished(); }, 5000));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "could not be saved"));
  // Nobody presses Return here, so the card has to close on its own.
  h.RunFor(ResultsCard::kSeconds + 1.3);  // the card's time, then the fade
  EXPECT_TRUE(MenuLoaded());
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// Builds a controller by hand with three bare layouts. The stored choice is 1, so the middle one
// stays for a player, and all three go when the bot plays, with the marker shown in their place.
TEST_F(SongFlow, OnlyTheChosenTouchLayoutStaysAndNoneWhileTheBotPlays) {
  for (bool bot : {false, true}) {
    SCOPED_TRACE(bot ? "bot" : "player");
    Player::demoMode = bot;
    engine::Settings::SetInt("controlType", 1);
    std::vector<engine::GameObject*> layouts;
    for (const char* name : {"Keyboard", "Row", "Diamond"}) {
      layouts.push_back(engine::GameObject::Create(name));
      // Inactive to begin with, so that the kept layout being active shows that the controller
      // switched it on.
      layouts.back()->SetActive(false);
    }
    auto* marker = engine::GameObject::Create("Bot marker");
    auto* go = engine::GameObject::Create("Song");
    // Kept inactive until the fields are filled, so that the controller does not start with an
    // empty layout list.
    go->SetActive(false);
    auto* controller = go->AddComponent<LoadSong>();
    for (auto* l : layouts) controller->ControlType.push_back(l);
    controller->botMode = marker;
    go->SetActive(true);
    // References that turn false once their object is destroyed; the raw pointers could not be
    // tested after that.
    engine::Ref<engine::GameObject> kept = layouts[1], first = layouts[0], last = layouts[2];
    h.Step(2);
    EXPECT_FALSE(first);
    EXPECT_FALSE(last);
    EXPECT_EQ(bool(kept), !bot);
    if (kept) EXPECT_TRUE(kept->activeSelf());
    EXPECT_EQ(marker->activeSelf(), bot);
    engine::Destroy(go);
    engine::Destroy(marker);
    // In the bot round this one is already gone, so it must not be destroyed again.
    if (kept) engine::Destroy(kept.Get());
    // A frame for the removals to go through before the next round uses the same names.
    h.Step();
  }
}

// A stored choice always wins, even over the kind of screen: 3 keeps the keyboard layout on a
// touch screen. Only with nothing stored does the touch screen decide.
TEST_F(SongFlow, WithoutAStoredLayoutTheKeyboardOnlyOneIsUsedUnlessATouchScreenIsThere) {
  struct Case {
    bool touch;
    int stored;  // -1: never stored
    const char* kept;
  } cases[] = {{false, -1, "Layout Keyboard"}, {true, -1, "Layout Pads"}, {false, 0, "Layout Pads"},
               {true, 3, "Layout Keyboard"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.touch ? "touch screen" : "no touch screen") + ", stored " + std::to_string(c.stored));
    // Each case starts without the key, since the case before may have stored one.
    engine::Settings::DeleteKey("controlType");
    if (c.stored >= 0) engine::Settings::SetInt("controlType", c.stored);
    engine::Input::state().touchScreen = c.touch;
    Play(Chart(120, 2, {}), 5);
    h.Step(3);
    for (const char* name : {"Layout Pads", "Layout Strips", "Layout Split", "Layout Keyboard"})
      EXPECT_EQ(engine::GameObject::Find(name) != nullptr, std::string(name) == c.kept) << name;
    // The fallback is worked out each time and not stored, so it can still change if a touch
    // screen turns up later.
    EXPECT_EQ(engine::Settings::HasKey("controlType"), c.stored >= 0) << "nothing is written";
  }
  // This state is shared by the whole program, so it is put back for the tests that follow.
  engine::Input::state().touchScreen = false;
}

// Two songs are needed: the end of the first clears bot mode, and only the second can show that it
// is set again.
TEST_F(SongFlow, AttractModeLetsTheBotPlayEverySong) {
  LoadSong::botEverySong = true;
  GlobalDataSfutt::songNameToLoad = "Attract";
  for (int run = 0; run < 2; ++run) {
    Play(Chart(120, 2, {Section{true, {N("300", "0")}}}), 1);
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_TRUE(Player::demoMode);
    ASSERT_TRUE(h.RunUntil([this] { return song()->songFinished(); }, 3000));
    EXPECT_FALSE(Player::demoMode);  // cleared at the end of each song, set again by the next
    // The single note was hit although no key was pressed.
    EXPECT_EQ(hud()->playerOneStats.totalSickHits, 1);
  }
}

TEST_F(SongFlow, KeysSevenAndEightLeaveForTheGameOverSceneAndTheChartEditor) {
  // The registered scene makes one marker object, and finding that object shows that scene 2 was
  // really loaded.
  engine::SceneManager::Register(2, "Stand-in Game Over", [](engine::Scene&) { engine::GameObject::Create("Game Over Marker"); });
  Play(Chart(120, 2, {}), 20);
  ASSERT_TRUE(RunUntilStopwatch(50));
  h.input().KeyDownAt(h.now() + 0.002, engine::KeyCode::Alpha7);
  h.RunFor(0.01);
  EXPECT_NE(engine::GameObject::Find("Game Over Marker"), nullptr);
  // Leaving by this key counts as leaving early, so nothing is saved.
  EXPECT_FALSE(StatsSaved(GlobalDataSfutt::songNameToLoad));

  Play(Chart(120, 2, {}), 20);
  ASSERT_TRUE(RunUntilStopwatch(50));
  // Tried only where scene 14 is not registered: the key must then log an error and let the song
  // run on.
  if (!engine::SceneManager::Exists(14)) {
    h.input().KeyDownAt(h.now() + 0.002, engine::KeyCode::Alpha8);
    h.RunFor(0.01);
    EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "Scene 14 is not in this build"));
    EXPECT_TRUE(song()->songStarted);
  }
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// The title comes from the week's list and not from the freeplay title. After the song the next
// track is stored as progress and loaded straight away.
TEST_F(SongFlow, AFinishedStorySongSavesUnderItsWeekTitleAndMovesOn) {
  ThreeTracks();
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekSongs = {"Week One", "Week Two", "Week Three"};
  Player::demoMode = true;
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(RunUntilStarted());
  // Nothing is stored for this stage yet, so the week begins with its first track.
  EXPECT_EQ(GlobalDataSfutt::currentWeekSong, 0);
  // The end of the song asks for the next play scene at once: this one goes at the frame's end.
  ASSERT_TRUE(h.RunUntil([this] { return !song(); }, 8000));
  EXPECT_TRUE(StatsSaved("Week One"));
  // The next song of the week in a fresh play scene, resuming there next time.
  EXPECT_EQ(GlobalDataSfutt::currentWeekSong, 1);
  // The stored progress moves on together with the current track, so leaving now would resume at
  // the second song.
  EXPECT_EQ(engine::Settings::GetInt("liveMod0", 0), 1);
  ASSERT_TRUE(RunUntilStarted());
  // 100 + 10 for index 1: the new scene plays the second chart and does not repeat the first.
  EXPECT_EQ(song()->_song->Bpm(), 110);
}

}  // namespace
}  // namespace play_test
