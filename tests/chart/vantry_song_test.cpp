/*
 * Tests the editable chart model, in which sections and notes wrap the JSON records they were read
 * from. The constructor builds the model and refuses incomplete charts, and property setters write
 * straight through to the records. AddNote, ModifyNote and RemoveNote must keep the model's note
 * list and the record's triples in step. SerializeSong writes the records as they stand, while
 * SaveSong first compiles the model into them, reporting progress, and then writes the file. Many
 * tests compare serialised text before and after a refused call to show that nothing changed.
 */
#include "chart/vantry_song.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_reader.h"
#include "chart/chart_writer.h"
#include "chart_test_util.h"

using Gloamreel::Decimal;
using Gloamreel::VantrySong;
using NoteType = VantrySong::NoteType;
using VantryNote = VantrySong::VantryNote;
using VantrySection = VantrySong::VantrySection;
using chart_test::MessageOf;

namespace {

Decimal D(const char* s) { return Decimal::Parse(s); }

VantrySong Raw(const std::string& text) { return VantrySong(text, VantrySong::DataReadType::AsRawJson); }

// Two sections: the player's with two notes, the opponent's with a tempo change and one note.
const char* kChart = R"({"song":{"player2":"dad","player1":"bf","speed":2,"needsVoices":true,"song":"Fresh",
  "bpm":120,"sections":2,"notes":[
    {"mustHitSection":true,"typeOfSection":0,"lengthInSteps":16,"sectionNotes":[[0,0,0],[125.5,5.7,250]]},
    {"mustHitSection":false,"typeOfSection":0,"lengthInSteps":16,"bpm":140,"changeBPM":true,
     "sectionNotes":[[2000,3,0,42]]}]}})";

std::vector<std::string> Texts(const std::vector<Decimal>& v) {
  std::vector<std::string> out;
  for (const auto& d : v) out.push_back(d.ToString());
  return out;
}

// Reads the triples from the record, not from Notes, so a test can check both sides of an edit.
// Dereferencing sectionNotes relies on the constructor refusing a section without that array.
std::vector<std::vector<std::string>> RecordTriples(const VantrySection& s) {
  std::vector<std::vector<std::string>> out;
  for (const auto& t : *s.DataNote().sectionNotes) out.push_back(Texts(t));
  return out;
}

TEST(VantrySong, BuildsOneSectionPerRecordAndOneNotePerTriple) {
  VantrySong song = Raw(kChart);
  ASSERT_EQ(song.Sections.size(), 2u);
  const auto& a = *song.Sections[0];
  ASSERT_EQ(a.Notes.size(), 2u);
  EXPECT_TRUE(a.MustHitSection());
  // The tempo values are optional. This section has neither key, so both are empty.
  EXPECT_FALSE(a.ChangeBpm());
  EXPECT_FALSE(a.NewBpm());
  EXPECT_EQ(a.Notes[1]->Time.ToString(), "125.5");
  EXPECT_EQ(a.Notes[1]->Type, NoteType::RDown);  // 5.7 loses its fraction
  EXPECT_EQ(a.Notes[1]->Length.ToString(), "250");
  // ConvertToNote gives the triple as the model sees it, so the lane is 5 although the record
  // still says 5.7.
  EXPECT_EQ(Texts(a.Notes[1]->ConvertToNote()), (std::vector<std::string>{"125.5", "5", "250"}));
  const auto& b = *song.Sections[1];
  EXPECT_FALSE(b.MustHitSection());
  // Compared with true explicitly, because an optional holding false would also pass a plain truth
  // check.
  EXPECT_EQ(b.ChangeBpm(), true);
  EXPECT_EQ(b.NewBpm(), 140);
  ASSERT_EQ(b.Notes.size(), 1u);  // the fourth number is not part of the note
  EXPECT_EQ(b.Notes[0]->Type, NoteType::Right);

  EXPECT_EQ(song.SongName(), "Fresh");
  EXPECT_EQ(song.Bpm(), 120);
  EXPECT_EQ(song.Speed(), 2);
  EXPECT_TRUE(song.NeedVoices());
  EXPECT_EQ(song.Player1(), "bf");
  EXPECT_EQ(song.Player2(), "dad");
}

// Each property is one overloaded name: called without an argument it reads, with one it writes.
// Passing nullopt clears an optional value.
TEST(VantrySong, SongPropertiesWriteTheRecords) {
  VantrySong song = Raw(kChart);
  song.SongName("Fresh (remix)");
  song.Bpm(150);
  song.Speed(3);
  song.NeedVoices(false);
  song.Player1(std::nullopt);
  song.Player2("pico");
  song.Sections[0]->MustHitSection(false);
  song.Sections[0]->ChangeBpm(true);
  song.Sections[0]->NewBpm(90);
  song.Sections[1]->ChangeBpm(std::nullopt);
  song.Sections[1]->NewBpm(std::nullopt);
  // The records are read directly, without a save or compile in between, which proves that the
  // setters write through at once.
  const auto& s = *song.DataRoot().song;
  EXPECT_EQ(s.SongSong, "Fresh (remix)");
  EXPECT_EQ(s.Bpm, 150);
  EXPECT_EQ(s.Speed, 3);
  EXPECT_FALSE(s.NeedsVoices);
  EXPECT_FALSE(s.Player1);
  EXPECT_EQ(s.Player2, "pico");
  // SerializeSong does not compile the notes, so lane 5.7 and the fourth number 42 are still
  // there. The second section was given nullopt for both tempo keys, and they vanish from its
  // text.
  const std::string out = song.SerializeSong();
  EXPECT_NE(out.find(R"({"mustHitSection":false,"typeOfSection":0,"lengthInSteps":16,"sectionNotes":[[0,0,0],[125.5,5.7,250]],"bpm":90,"changeBPM":true})"),
            std::string::npos) << out;
  EXPECT_NE(out.find(R"({"mustHitSection":false,"typeOfSection":0,"lengthInSteps":16,"sectionNotes":[[2000,3,0,42]]})"),
            std::string::npos) << out;
}

TEST(VantrySong, AChartWithNoSectionsHasNoSections) {
  EXPECT_TRUE(Raw(R"({"song":{"bpm":100,"notes":[]}})").Sections.empty());
}

TEST(VantrySong, RefusesChartsItCannotBuild) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Problems inside a section are reported with zero-based positions: the short triple [1,2] is
  // the second note of the second section, hence "Section 1, note 1". A missing song and a null
  // song give the same message. Lane -2147483649.5 is refused because it is still below the 32-bit
  // range once cut to a whole number.
  for (const Case& c : std::vector<Case>{
           {R"({"song":{"bpm":100,"notes":[null]}})", "Song Root is null."},
           {R"({"song":{"bpm":100,"notes":[{"sectionNotes":[]},null]}})", "Song Root is null."},
           {R"({"bpm":100})", "The chart has no \"song\" object."},
           {R"({"song":null})", "The chart has no \"song\" object."},
           {R"({"song":{"bpm":100}})", "The chart's song has no \"notes\" array."},
           {R"({"song":{"bpm":100,"notes":[{"mustHitSection":true}]}})", "Section 0 has no \"sectionNotes\" array."},
           {R"({"song":{"bpm":100,"notes":[{"sectionNotes":[]},{"sectionNotes":[[1,2,3],[1,2]]}]}})",
            "Section 1, note 1: a note needs three numbers (time, lane, length), found 2."},
           {R"({"song":{"bpm":100,"notes":[{"sectionNotes":[[0,2147483648,0]]}]}})",
            "Section 0, note 0: Note lane 2147483648 is outside the 32-bit integer range."},
           {R"({"song":{"bpm":100,"notes":[{"sectionNotes":[[0,-2147483649.5,0]]}]}})",
            "Section 0, note 0: Note lane -2147483649.5 is outside the 32-bit integer range."},
       }) {
    EXPECT_EQ(MessageOf([&] { Raw(c.text); }), c.message) << c.text;
  }
  // These two check the exception type, since MessageOf catches any std::exception and compares
  // only the text. A lane out of range is an overflow_error, while a bpm given as a string already
  // fails in the reader.
  EXPECT_THROW(Raw(R"({"song":{"bpm":100,"notes":[{"sectionNotes":[[0,1e10,0]]}]}})"), std::overflow_error);
  EXPECT_THROW(Raw(R"({"song":{"bpm":"100"}})"), Gloamreel::Json::ChartReadError);
  // The tempo is checked even when the chart has no notes that would use it.
  EXPECT_EQ(MessageOf([] { Raw(R"({"song":{"bpm":0,"notes":[]}})"); }), "Chart tempo must be positive.");
  // The largest lanes still fit once their fraction is gone.
  EXPECT_EQ(static_cast<std::int32_t>(
                Raw(R"({"song":{"bpm":1,"notes":[{"sectionNotes":[[0,-2147483648.9,0]]}]}})")
                    .Sections[0]->Notes[0]->Type),
            std::numeric_limits<std::int32_t>::min());
}

TEST(VantrySong, ASectionNeedsItsRecord) {
  EXPECT_EQ(MessageOf([] { VantrySection s(nullptr); }), "Song Root is null.");
  auto record = std::make_shared<Gloamreel::Json::Note>();
  // A section built on its own has no index to report, so the message lacks the number it has when
  // a whole chart is loaded.
  EXPECT_EQ(MessageOf([&] { VantrySection s(record); }), "Section has no \"sectionNotes\" array.");
  // Engages the optional list. An empty array is acceptable, and only an absent one is refused.
  record->sectionNotes.emplace();
  record->sectionNotes->push_back({D("1"), D("2"), D("3")});
  VantrySection s(record);
  ASSERT_EQ(s.Notes.size(), 1u);
  s.MustHitSection(true);
  EXPECT_TRUE(record->MustHitSection);  // the wrapper writes through to the same record
}

TEST(VantrySong, ReadsAFileAndReportsOneThatCannotBeRead) {
  chart_test::ScratchDir dir;
  chart_test::WriteAll(dir.File("chart.json"), kChart);
  VantrySong song(dir.File("chart.json"), VantrySong::DataReadType::AsLocalFile);
  EXPECT_EQ(song.Sections.size(), 2u);
  EXPECT_THROW(VantrySong(dir.File("missing.json"), VantrySong::DataReadType::AsLocalFile),
               std::filesystem::filesystem_error);
  // A folder path exists but cannot be read as a chart, and must fail like a missing file instead
  // of yielding empty text.
  EXPECT_THROW(VantrySong(dir.Path().string(), VantrySong::DataReadType::AsLocalFile),
               std::filesystem::filesystem_error);
  // LoadSong returns the plain records without building the model, and reports a missing file with
  // the same exception type.
  const auto root = Gloamreel::Json::Song::LoadSong(dir.File("chart.json"));
  EXPECT_EQ(root.song->SongSong, "Fresh");
  EXPECT_THROW(Gloamreel::Json::Song::LoadSong(dir.File("missing.json")), std::filesystem::filesystem_error);
}

TEST(VantrySong, AddNoteAppendsToRecordAndModel) {
  VantrySong song = Raw(kChart);
  auto& s = *song.Sections[1];
  // Lane 6.9 is cut when the note is made, so the triple appended to the record says 6.
  auto n = std::make_shared<VantryNote>(D("3000.25"), D("6.9"), D("0"));
  s.AddNote(n);
  ASSERT_EQ(s.Notes.size(), 2u);
  EXPECT_EQ(s.Notes[1], n);
  // Adding leaves the existing triples alone, and the fourth number of the first one stays.
  EXPECT_EQ(RecordTriples(s), (std::vector<std::vector<std::string>>{{"2000", "3", "0", "42"}, {"3000.25", "6", "0"}}));
  // The null note is refused before anything is appended, so the count below is unchanged.
  EXPECT_EQ(MessageOf([&] { s.AddNote(nullptr); }), "NewNote is null.");
  EXPECT_EQ(s.Notes.size(), 2u);
}

TEST(VantrySong, ModifyNoteReplacesInPlaceAndRefusesNotesOfOtherSections) {
  VantrySong song = Raw(kChart);
  auto& a = *song.Sections[0];
  auto& b = *song.Sections[1];
  const auto old = a.Notes[0];
  auto repl = std::make_shared<VantryNote>(D("10"), NoteType::Up, D("62.5"));
  // The replacement itself is stored and returned, not a copy, so the caller can go on using the
  // same pointer.
  EXPECT_EQ(a.ModifyNote(old, repl), repl);
  EXPECT_EQ(a.Notes[0], repl);
  // Only the triple at the same position is rewritten. The neighbour keeps its fractional 5.7.
  EXPECT_EQ(RecordTriples(a), (std::vector<std::vector<std::string>>{{"10", "2", "62.5"}, {"125.5", "5.7", "250"}}));

  // Snapshots of the records and of both note lists, to show that none of the refused calls below
  // alters either side.
  const std::string before = song.SerializeSong();
  const auto aNotes = a.Notes;
  const auto bNotes = b.Notes;
  auto other = std::make_shared<VantryNote>(D("1"), NoteType::Left, D("0"));
  // The note belongs to the other section. Notes are looked up by pointer, so a note is found only
  // in the list that holds that very object.
  EXPECT_THROW(b.ModifyNote(a.Notes[1], other), std::out_of_range);
  EXPECT_THROW(b.ModifyNote(std::make_shared<VantryNote>(D("2000"), NoteType::Right, D("0")), other),
               std::out_of_range);  // an equal note is not the same note
  EXPECT_EQ(song.SerializeSong(), before);
  EXPECT_EQ(a.Notes, aNotes);
  EXPECT_EQ(b.Notes, bNotes);
  EXPECT_EQ(MessageOf([&] { a.ModifyNote(nullptr, other); }), "ToModify is null.");
  EXPECT_EQ(MessageOf([&] { a.ModifyNote(repl, nullptr); }), "NewProperties is null.");
  EXPECT_EQ(song.SerializeSong(), before);
}

TEST(VantrySong, RemoveNoteTakesTheLastMatchingTripleAndTheGivenNote) {
  // Two notes share time 500 and lane 1 and differ only in length, so the test can tell which
  // triple is taken.
  VantrySong song = Raw(R"({"song":{"bpm":100,"notes":[{"sectionNotes":[[500,1,0],[500,1,125],[750,1,0]]}]}})");
  auto& s = *song.Sections[0];
  const auto first = s.Notes[0], second = s.Notes[1], third = s.Notes[2];
  // The record and the list are searched differently: the record by time and lane, from the end,
  // and Notes by pointer. Removing the first note therefore drops the triple [500,1,125] but
  // leaves the second note object in the list.
  s.RemoveNote(first);
  // Length is not compared: the later triple goes from the record, the given note from Notes.
  EXPECT_EQ(RecordTriples(s), (std::vector<std::vector<std::string>>{{"500", "1", "0"}, {"750", "1", "0"}}));
  EXPECT_EQ(s.Notes, (std::vector<std::shared_ptr<VantryNote>>{second, third}));

  const std::string before = song.SerializeSong();
  // The empty message means no exception. A note equal in time and lane is enough to remove a
  // triple, here [750,1,0] despite the different length.
  EXPECT_EQ(MessageOf([&] { s.RemoveNote(std::make_shared<VantryNote>(D("750"), NoteType::Down, D("1"))); }), "");
  EXPECT_EQ(RecordTriples(s), (std::vector<std::vector<std::string>>{{"500", "1", "0"}}));
  EXPECT_EQ(s.Notes.size(), 2u);  // that note object was never in the section

  const std::string now = song.SerializeSong();
  // Only [500,1,0] is left in the record. The first candidate has the right time but another lane,
  // the second the right lane but another time, so both must match.
  for (const auto& missing : {std::make_shared<VantryNote>(D("500"), NoteType::Up, D("0")),
                              std::make_shared<VantryNote>(D("501"), NoteType::Down, D("0"))}) {
    EXPECT_EQ(MessageOf([&] { s.RemoveNote(missing); }), "Note not found!");
  }
  EXPECT_EQ(MessageOf([&] { s.RemoveNote(nullptr); }), "RemoveNote is null.");
  EXPECT_EQ(song.SerializeSong(), now);
  EXPECT_NE(now, before);
}

TEST(VantrySong, RemoveNoteFindsANoteReadFromAFractionalLane) {
  VantrySong song = Raw(R"({"song":{"bpm":100,"notes":[{"sectionNotes":[[500.0,5.7,0]]}]}})");
  auto& s = *song.Sections[0];
  // The record holds 5.7 and the note 5, so the search must cut the record's lane before
  // comparing; a direct comparison would never find the triple.
  s.RemoveNote(s.Notes[0]);
  EXPECT_TRUE(s.Notes.empty());
  EXPECT_TRUE(s.DataNote().sectionNotes->empty());
}

TEST(VantrySong, SaveSongReportsProgressAndWritesTheModel) {
  chart_test::ScratchDir dir;
  VantrySong song = Raw(kChart);
  const std::string path = dir.File("out.json");
  // The file exists beforehand, so the exact comparison below also shows that saving replaces the
  // content and does not append to it.
  chart_test::WriteAll(path, "old content that is longer than nothing");
  std::ostringstream progress;
  song.SaveSong(path, progress);
  EXPECT_EQ(progress.str(),
            "Compiling song...\nSection 0\nCompiling note 0\nCompiling note 1\nSection 1\nCompiling note 0\n"
            "Compiled! Saving to " + path + "\n");
  const std::string written = chart_test::ReadAll(path);
  // Compiling rewrites each triple from the model, so lane 5.7 is now 5 and the fourth number 42
  // is gone, unlike in a plain SerializeSong of the same chart.
  EXPECT_EQ(written,
            R"({"song":{"player2":"dad","player1":"bf","speed":2,"needsVoices":true,"sectionLengths":null,)"
            R"("song":"Fresh","notes":[{"mustHitSection":true,"typeOfSection":0,"lengthInSteps":16,)"
            R"("sectionNotes":[[0,0,0],[125.5,5,250]]},{"mustHitSection":false,"typeOfSection":0,)"
            R"("lengthInSteps":16,"sectionNotes":[[2000,3,0]],"bpm":140,"changeBPM":true}],"bpm":120,)"
            R"("sections":2},"bpm":0,"sections":0,"notes":null})");
  // What was saved reads back to the same model.
  VantrySong again(path, VantrySong::DataReadType::AsLocalFile);
  std::ostringstream quiet;
  // Compiling a chart that was already compiled changes nothing, so saving repeatedly gives the
  // same text.
  again.CompileSong(quiet);
  EXPECT_EQ(again.SerializeSong(), written);
  // No temporary file is left next to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

TEST(VantrySong, SaveSongPrintsToStandardOutput) {
  chart_test::ScratchDir dir;
  VantrySong song = Raw(R"({"song":{"bpm":100,"notes":[{"sectionNotes":[[1,2,3]]}]}})");
  std::ostringstream captured;
  // Redirects std::cout, the stream used when none is passed. The old buffer must be put back on
  // both paths, since captured is destroyed with the test and std::cout would be left with a
  // dangling pointer.
  std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
  try {
    song.SaveSong(dir.File("s.json"));
  } catch (...) {
    std::cout.rdbuf(old);
    // Rethrown after the restore, so the test framework still sees the failure.
    throw;
  }
  std::cout.rdbuf(old);
  EXPECT_EQ(captured.str(), "Compiling song...\nSection 0\nCompiling note 0\nCompiled! Saving to " +
                                dir.File("s.json") + "\n");
}

TEST(VantrySong, SavingWritesListsReplacedWholesaleAsTheModelShowsThem) {
  chart_test::ScratchDir dir;
  VantrySong song = Raw(kChart);
  // Notes replaced: one note fewer, and one note that the record never had.
  auto& a = *song.Sections[0];
  // Assigning the list bypasses AddNote and RemoveNote, so the record still has its two old
  // triples until the save compiles the model.
  a.Notes = {std::make_shared<VantryNote>(D("7"), NoteType::RUp, D("0"))};
  // Sections replaced: the second section dropped.
  song.Sections.pop_back();
  std::ostringstream progress;
  song.SaveSong(dir.File("o.json"), progress);
  const auto root = Gloamreel::Json::ReadChart(chart_test::ReadAll(dir.File("o.json")));
  // The dropped section is gone from the file too, so compiling rebuilds the list of sections as
  // well as their notes.
  ASSERT_EQ(root.song->Notes->size(), 1u);
  const auto& triples = *(*root.song->Notes)[0]->sectionNotes;
  ASSERT_EQ(triples.size(), 1u);
  EXPECT_EQ(Texts(triples[0]), (std::vector<std::string>{"7", "6", "0"}));
  EXPECT_EQ(progress.str(), "Compiling song...\nSection 0\nCompiling note 0\nCompiled! Saving to " + dir.File("o.json") + "\n");
}

TEST(VantrySong, ASaveThatCannotBeWrittenFailsCleanly) {
  chart_test::ScratchDir dir;
  VantrySong song = Raw(kChart);
  std::ostringstream progress;
  // Missing parent folders are not created; the save fails. The next call names an existing folder
  // as the target, which cannot be replaced by a file.
  EXPECT_THROW(song.SaveSong(dir.File("no/such/folder/o.json"), progress), std::filesystem::filesystem_error);
  EXPECT_THROW(song.SaveSong(dir.Path().string(), progress), std::filesystem::filesystem_error);
  // The folder must still be empty, so a failed save leaves no partial or temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 0);

  // Taken after the two failed saves, so the comparison below covers only the save with the null
  // note.
  const std::string before = song.SerializeSong();
  // Pushed directly into Notes, because AddNote would refuse a null.
  song.Sections[1]->Notes.push_back(nullptr);
  EXPECT_EQ(MessageOf([&] { song.SaveSong(dir.File("o.json"), progress); }), "Section 1, note 1 is null.");
  // The save is refused as a whole: the records serialise as before and no file appears, although
  // the notes ahead of the null one are valid.
  EXPECT_EQ(song.SerializeSong(), before);
  EXPECT_FALSE(std::filesystem::exists(dir.File("o.json")));
}

}  // namespace
