// The lane-array player: where it places the notes, when they are played, holds, misses, the
// music it finds, and what it does with charts that are not as the editor writes them.
#include "tests/editors/chart_editor_test_support.h"

#include "core/lane_chart_files.h"
#include "editors/hold_arrow.h"
#include "editors/load_song_old.h"
#include "editors/miss_detector.h"
#include "editors/note.h"
#include "editors/note_check_thing.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/file_browser.h"
#include "play/go_up.h"
#include "play/health_bar.h"

namespace chart_editor_test {
namespace {

using namespace Gloamreel;

// Drives the real lane-array scene: a test builds a chart, Play writes it and its music to the
// data folder, and the loaded player is then watched through its checkers while harness time runs.
// The arithmetic is the same throughout: a position value is -150 for each step, so -600 is due at
// step 4, and at 150 bpm a step lasts 0.1 s.
class LanePlayer : public ChartEditorTest {
 protected:
  // Saves `chart` as the editor does and opens the player on it, with music of `seconds` in
  // the data folder's Songs/<songName>/ (`inst` names the file, "" for none).
  void Play(const Exported& chart, double seconds = 6, const std::string& inst = "Inst.ogg") {
    // Music and chart have to be on disk before the scene loads, because nothing else tells the
    // player what to play. A failed ASSERT ends Play only, not the test that called it.
    if (!inst.empty()) ASSERT_TRUE(WriteTrack(SongsFolder(chart.songName) + "/" + inst, seconds));
    LaneChartFiles::Save(chart);
    h.LoadScene(kLaneArrayPlayerScene);
    h.Step(2);
    ASSERT_NE(player(), nullptr);
  }
  std::string SongsFolder(const std::string& name) const { return engine::Files::PersistentDataPath() + "/Songs/" + name; }
  LoadSongOLD* player() const { return LoadSongOLD::instance.Get(); }
  // Lanes run left, down, up, right as 0 to 3, with no range check. The checkers are read through
  // the current instance on every call, so this still works after a test loads the scene again.
  NoteCheckThing* Checker(int lane) const {
    NoteCheckThing* c[4] = {player()->leftChecker.Get(), player()->downChecker.Get(), player()->upChecker.Get(),
                            player()->rightChecker.Get()};
    return c[lane];
  }
  // `i` counts the lane's notes, not its steps: in {0, 0, -300} the only note is number 0. The
  // result is null once that note has been played, since its object is gone while its slot stays.
  Note* NoteOf(int lane, int i) const {
    engine::GameObject* go = Checker(lane)->notes[std::size_t(i)].Get();
    return go ? go->GetComponent<Note>() : nullptr;
  }
  bool RunUntilMusic() { return h.RunUntilReady([this] { return player()->musicStarted(); }); }
  // Everything but the name keeps its default, including the 150 bpm that the timings in most of
  // these tests are worked out from.
  static Exported Chart(const std::string& name = "Lane Song") {
    Exported c;
    c.songName = name;
    return c;
  }
};

TEST_F(LanePlayer, NotesArePlacedAtTheirPositionValueLessAHundredAndDueAtTheirStep) {
  Exported c = Chart();
  // A plain 0 marks an empty step, so a note on step 0 needs a small value that is not zero. It
  // lands at 0.1 - 100 = -99.9.
  c.notesLeft = {0.1f};
  c.notesUp = std::vector<float>(17, 0.f);
  c.notesUp[16] = -2400;
  Play(c);
  ASSERT_TRUE(player()->error().empty()) << player()->error();
  const engine::Vector3 first = Checker(0)->notes[0]->transform().position();
  EXPECT_FLOAT_EQ(first.x, 1243);
  EXPECT_FLOAT_EQ(first.y, -99.9f);
  EXPECT_EQ(Checker(0)->notesToCheck[0], 0.f) << "the first note of a chart is due at step 0";
  EXPECT_EQ(Checker(0)->currentNoteToCheck, 0.f);
  const engine::Vector3 up = Checker(2)->notes[0]->transform().position();
  EXPECT_FLOAT_EQ(up.x, 1543);
  EXPECT_FLOAT_EQ(up.y, -2500);
  EXPECT_EQ(Checker(2)->currentNoteToCheck, 16.f);
  // -1 stands for no note: step 16 holds the lane's only one, so nothing follows it.
  EXPECT_EQ(Checker(2)->nextNoteToCheck, -1.f);
  EXPECT_EQ(Checker(1)->currentNoteToCheck, -1.f) << "a lane without notes never acts";
}

TEST_F(LanePlayer, AfterTheCountdownNotesOnConsecutiveStepsAreBothPlayed) {
  Exported c = Chart();
  // Six entries with the last two filled give steps 4 and 5, due 0.4 s and 0.5 s into the music.
  // The 0.8 s run further down covers both.
  c.notesDown = std::vector<float>(6, 0.f);
  c.notesDown[4] = -600;
  c.notesDown[5] = -750;
  Play(c);
  // The countdown: four beats of 150 bpm before the music.
  h.RunFor(1.5);
  EXPECT_FALSE(player()->musicStarted());
  ASSERT_TRUE(RunUntilMusic());
  // Read after the countdown and before step 4, so the difference below comes from the two hits
  // alone, at 2 points each.
  const int hp = HealthBar::instance->hp;
  h.RunFor(0.8);
  EXPECT_EQ(Checker(1)->hits(), 2);
  EXPECT_EQ(Checker(1)->skipped(), 0);
  EXPECT_EQ(Checker(1)->notes[0].Get(), nullptr);
  EXPECT_EQ(Checker(1)->notes[1].Get(), nullptr);
  EXPECT_EQ(HealthBar::instance->hp, hp + 4);
  EXPECT_EQ(Checker(1)->arrowAnimator->GetFloat("Fuck"), 2.f);
  EXPECT_TRUE(Checker(1)->bfAnimator->GetBool("Singing"));
  EXPECT_EQ(Checker(1)->bfAnimator->GetFloat("Blend"), 1.f);
}

TEST_F(LanePlayer, TheClockRunsAtTheChartsTempo) {
  Exported c = Chart();
  c.bpm = 120;
  c.notesRight = std::vector<float>(9, 0.f);
  c.notesRight[8] = -1200;
  Play(c);
  EXPECT_EQ(Songdata::bpm, 120.f);
  // 60 / 120 is half a second a beat, and a quarter of that is 0.125 s a step.
  EXPECT_FLOAT_EQ(Songdata::stepCrotchet, 0.125f);
  ASSERT_TRUE(RunUntilMusic());
  ASSERT_TRUE(h.RunUntil([this] { return Checker(3)->hits() == 1; }, 300));
  // Step 8 of 120 bpm is one second into the music (at 150 bpm it would be 0.8 s).
  EXPECT_NEAR(player()->inst->time(), 1.0, 0.03);
  // The rising row meets the detectors on that step too: the note started 8 steps below.
  engine::GameObject* row = engine::GameObject::Find("Note Row");
  // The row climbs 150 units a step, here 1200 units in a second, so the slack of 40 units is
  // about a thirtieth of a second.
  EXPECT_NEAR(row->transform().position().y, 8 * 150, 40);
}

TEST_F(LanePlayer, HoldPiecesFromTheHoldEntryTheLeftLaneTimesTheScrollSpeed) {
  Exported c = Chart();
  c.scrollSpeed = 7.9f;  // its whole part: 7
  // Both lanes ask for 2 pieces on the same step, so the different totals show the rule: left gets
  // 2 * 7 = 14, down keeps 2.
  c.notesLeft = {0, 0, -300};
  c.holdNotesLeft = {0, 0, 2};
  c.notesDown = {0, 0, -300};
  c.holdNotesDown = {0, 0, 2};
  Play(c);
  // Still inside the 1.6 s countdown, so nothing has risen yet and the heights checked below are
  // the starting ones.
  h.RunFor(0.6);
  Note* left = NoteOf(0, 0);
  Note* down = NoteOf(1, 0);
  ASSERT_TRUE(left && down);
  EXPECT_TRUE(left->isHoldNote);
  EXPECT_EQ(left->holdTime, 14);
  EXPECT_EQ(left->holdArrows.size(), 14u);
  EXPECT_EQ(down->holdTime, 2);
  ASSERT_EQ(down->holdArrows.size(), 2u);
  // Handed to "Canvas", rising with the music, in the note's lane and their own.
  for (const auto& piece : down->holdArrows) {
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->gameObject().parentObject()->name(), "Canvas");
    EXPECT_TRUE(piece->GetComponent<GoUp>()->enabled());
    EXPECT_EQ(piece->currentNoteDirection, 1);
    EXPECT_FLOAT_EQ(piece->transform().position().x, 1393);
  }
  // The note itself sits at -300 - 100 = -400, and each piece hangs one more step of 150 below it:
  // -550, then -700.
  EXPECT_FLOAT_EQ(down->holdArrows[0]->transform().position().y, -300 - 100 - 150);
  EXPECT_FLOAT_EQ(down->holdArrows[1]->transform().position().y, -300 - 100 - 300);

  // Played: the note on its step (the note goes), its pieces as they pass the lane's lit arrow.
  const std::vector<engine::Ref<HoldArrow>> pieces = down->holdArrows;
  // The list of pieces is copied beforehand because the note is destroyed when it is played, and
  // `down` must not be used after that. The note is due at 0.2 s and its pieces follow one step
  // apart, at about 0.3 s and 0.4 s, well within the 0.7 s run.
  ASSERT_TRUE(RunUntilMusic());
  h.RunFor(0.7);
  EXPECT_EQ(Checker(1)->hits(), 1);
  for (const auto& piece : pieces) EXPECT_FALSE(piece) << "a piece past the lit arrow goes";
  EXPECT_EQ(engine::GameObject::Find("MissDetector")->GetComponent<MissDetector>()->misses, 0);
}

TEST_F(LanePlayer, HoldsAreCappedWhateverTheScrollSpeedAsks) {
  Exported c = Chart();
  // The two lanes reach the cap by different routes: left through the product with a speed far
  // beyond any int, up through its own entry, which the speed does not touch.
  c.scrollSpeed = 1e30f;
  c.notesLeft = {-150};
  c.holdNotesLeft = {2};
  c.notesUp = {-150};
  c.holdNotesUp = {2000000000};
  Play(c);
  EXPECT_EQ(NoteOf(0, 0)->holdTime, LoadSongOLD::kMaxHoldPieces);
  EXPECT_EQ(NoteOf(2, 0)->holdTime, LoadSongOLD::kMaxHoldPieces);
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "it is cut to 1000"));
}

TEST_F(LanePlayer, ShortHoldArraysUnsortedAndNonFiniteStepsAreMended) {
  LaneChartFiles::Save(Chart());  // the music's folder is made by Play below
  Exported c = Chart();
  c.notesRight = {-600, -750, -900};
  c.holdNotesRight = {2};  // shorter than its notes: the rest are plain notes
  c.notesDown = {0, 0, 0, 0, -750, -600};  // out of order
  c.notesLeft = {-300, 0.1f};  // the chart's first note listed last: still due at step 0
  Play(c);
  EXPECT_TRUE(NoteOf(3, 0)->isHoldNote);
  EXPECT_EQ(NoteOf(3, 0)->holdTime, 2);
  EXPECT_FALSE(NoteOf(3, 1)->isHoldNote);
  EXPECT_FALSE(NoteOf(3, 2)->isHoldNote);
  EXPECT_EQ(Checker(1)->notesToCheck, (std::vector<float>{4, 5}));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "down lane lists its notes out of order"));
  // Steps come from the values, not from the places in the array: -300 is listed first but is step
  // 2, and 0.1 is listed second but is step 0.
  EXPECT_EQ(Checker(0)->notesToCheck, (std::vector<float>{0, 2}));
  EXPECT_EQ(Checker(0)->currentNoteToCheck, 0.f);
  ASSERT_TRUE(RunUntilMusic());
  h.RunFor(1.0);
  EXPECT_EQ(Checker(1)->hits(), 2) << "sorted, both are played instead of one stalling the lane";
  EXPECT_EQ(Checker(3)->hits(), 3);
  EXPECT_EQ(Checker(0)->hits(), 2);
  EXPECT_EQ(Checker(0)->skipped(), 0);

  // A value no float holds is an empty step, said in the log.
  WriteText(LaneChartFiles::PathFor("Lane Song"),
            R"({"songName":"Lane Song","notesLeft":[0,1e39,-300],"holdNotesLeft":[0,0,0]})");
  // Loaded directly instead of through Play, which would save a chart over the handwritten text.
  // 1e39 is beyond the largest float, about 3.4e38, so only -300 is left, at step 2.
  h.LoadScene(kLaneArrayPlayerScene);
  h.Step(2);
  ASSERT_EQ(Checker(0)->notesToCheck, (std::vector<float>{2}));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "notesLeft[1] is not a finite 32-bit number"));
}

TEST_F(LanePlayer, TheMissDetectorTakesOnlyNotesAndHoldPiecesThatGotAway) {
  Exported c = Chart();
  // Step 2/3 is never reached exactly: the counter skips it when the next note is due.
  c.notesUp = {-100, 0, 0, 0, -600};
  // -100 / -150 is two thirds of a step, which a counter of whole steps never equals. The second
  // note, on step 4, shows whether the lane carries on afterwards.
  Play(c);
  engine::GameObject* miss = engine::GameObject::Find("MissDetector");
  ASSERT_NE(miss, nullptr);
  // Something else in the detector's area stays.
  engine::GameObject* bystander = engine::GameObject::Create("Bystander");
  bystander->transform().SetPosition(miss->transform().position());
  // The collider makes the bystander something the detector can really touch; without one, its
  // survival would prove nothing.
  bystander->AddComponent<engine::BoxCollider2D>()->size = {50, 50};
  ASSERT_TRUE(RunUntilMusic());
  const int hp = HealthBar::instance->hp;
  h.RunFor(0.2);
  EXPECT_EQ(Checker(2)->skipped(), 1);
  // A skipped note costs 5 points, more than the 2 a hit gives back.
  EXPECT_EQ(HealthBar::instance->hp, hp - 5);
  ASSERT_TRUE(h.RunUntil([miss] { return miss->GetComponent<MissDetector>()->misses > 0; }, 300));
  EXPECT_EQ(miss->GetComponent<MissDetector>()->misses, 1);
  EXPECT_EQ(miss->GetComponent<MissDetector>()->missCounter->text, "Misses: 1");
  h.Step(2);
  EXPECT_NE(engine::GameObject::Find("Bystander"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Boyfriend"), nullptr);
  // Takes the music past step 4 at 0.4 s, so the hit shows that the skipped note did not stall its
  // lane.
  h.RunFor(0.5);
  EXPECT_EQ(Checker(2)->hits(), 1);
}

TEST_F(LanePlayer, MusicIsMp3OrOggOrAStockSongsOwn) {
  for (const char* file : {"Inst.mp3", "Inst.ogg"}) {
    // Each format has its own song name and so its own folder; otherwise the second pass could
    // find the first pass's file.
    Exported c = Chart(std::string("Song ") + file);
    c.notesLeft = {-150};
    Play(c, 3, file);
    EXPECT_TRUE(player()->error().empty()) << file << ": " << player()->error();
    ASSERT_NE(player()->inst->clip(), nullptr) << file;
    EXPECT_NEAR(player()->inst->clip()->length(), 3.0, 0.1) << file;
    ASSERT_TRUE(RunUntilMusic()) << file;
  }
  AddSong("Stock Tune", 2, true);
  Exported stock = Chart("Stock Tune");
  // No track is written to the Songs folder here, so a clip of 2 s can only be the stock song's.
  Play(stock, 0, "");
  EXPECT_TRUE(player()->error().empty()) << player()->error();
  ASSERT_NE(player()->inst->clip(), nullptr);
  EXPECT_NEAR(player()->inst->clip()->length(), 2.0, 0.1);
  ASSERT_NE(player()->voices->clip(), nullptr);
  ASSERT_TRUE(RunUntilMusic());
}

TEST_F(LanePlayer, ASongNameThatIsNoPlainFolderNameIsRefused) {
  // Music where such a name would lead.
  ASSERT_TRUE(WriteTrack(engine::Files::PersistentDataPath() + "/escape/Inst.ogg", 2));
  ASSERT_TRUE(WriteTrack(engine::Files::PersistentDataPath() + "/Songs/a/b/Inst.ogg", 2));
  // With real tracks waiting at two of these places, a null clip there means the name was refused,
  // not that the file was absent.
  for (const char* name : {"../escape", "a/b", "..", "a\\b"}) {
    Play(Chart(name), 0, "");
    EXPECT_NE(player()->error().find("plain name"), std::string::npos) << name << ": " << player()->error();
    EXPECT_EQ(player()->inst->clip(), nullptr) << name;
  }
  h.RunFor(3.1);
  EXPECT_TRUE(Marker("Menu Marker"));
}

TEST_F(LanePlayer, WithoutMusicItSaysWhereItLookedAndGoesBackToTheMenu) {
  Play(Chart("No Music Here"), 0, "");
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error,
                            "/Songs/No Music Here/Inst.mp3file path does not exist u idiot, going to main menu"));
  EXPECT_TRUE(player()->messagePanel->activeSelf());
  // The two runs bracket the delay: the message is still up after 2.5 s, and the menu has come by
  // about 3.2 s.
  h.RunFor(2.5);
  EXPECT_FALSE(Marker("Menu Marker"));
  h.RunFor(0.7);
  EXPECT_TRUE(Marker("Menu Marker"));
}

TEST_F(LanePlayer, EmptyChartTextGivesTheDefaultsAndNoNotes) {
  WriteText(LaneChartFiles::PathFor("Blank"), "");
  h.LoadScene(kLaneArrayPlayerScene);
  h.Step(2);
  // Empty text is read as a chart with every default, not as a failure. The error checked below is
  // about the default song name, for which no music exists.
  EXPECT_EQ(player()->chart(), Exported{});
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Info, "DefaultSusName"));
  EXPECT_TRUE(engine::GameObject::FindObjectOfType<Note>() == nullptr);
  EXPECT_NE(player()->error().find("DefaultSusName"), std::string::npos) << player()->error();
}

TEST_F(LanePlayer, WithNoChartSavedItSaysHowToGetOneAndAPickedChartPlays) {
  h.LoadScene(kLaneArrayPlayerScene);
  h.Step(2);
  EXPECT_NE(player()->error().find("No lane-array chart has been saved yet"), std::string::npos);
  // Longer than the 3 s or so after which the other errors return to the menu, so this one is seen
  // to stay.
  h.RunFor(4);
  EXPECT_FALSE(Marker("Menu Marker")) << "it waits for the player";

  Exported c = Chart("Picked");
  c.notesDown = {-150};
  // The track goes under the chart's song name while the chart file lies in another folder, so the
  // music has to be found by name and not beside the chart.
  ASSERT_TRUE(WriteTrack(SongsFolder("Picked") + "/Inst.ogg", 3));
  const std::string elsewhere = h.dataDir() + "/mine/picked.json";
  WriteText(elsewhere, WriteLaneArrayChart(c));
  engine::FileBrowser::SetResponder([elsewhere](const engine::FileBrowserRequest&) {
    engine::FileBrowserResult r;
    r.success = true;
    r.paths = {elsewhere};
    return r;
  });
  Press(KeyCode::O);
  h.Step(3);
  ASSERT_NE(player(), nullptr);
  // After a pick, songName holds the file's whole path; the name that leads to the music is the
  // one inside the chart.
  EXPECT_EQ(player()->songName, elsewhere);
  EXPECT_EQ(player()->chart().songName, "Picked");
  ASSERT_TRUE(RunUntilMusic());
}

}  // namespace
}  // namespace chart_editor_test
