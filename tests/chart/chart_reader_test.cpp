/*
 * Pins down how ReadChart turns chart text into a tree of optional songs, sections and notes, and
 * how it refuses text it cannot use. Small helpers wrap a few members in an otherwise valid chart,
 * and the results are compared field by field, with note numbers compared as text so that lost
 * digits show. The refusals are checked twice over: the message has to name the key, and byte()
 * has to give the place in the text where reading stopped. Offsets count from zero, while the
 * lines and columns in messages count from one.
 */
#include "chart/chart_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_writer.h"
#include "chart_test_util.h"

using Gloamreel::Decimal;
using Gloamreel::Json::ChartReadError;
using Gloamreel::Json::ReadChart;
using Gloamreel::Json::WriteChart;

namespace {

// A song object around the given members, with a valid tempo unless the members set one.
std::string SongWith(const std::string& members) {
  // The members follow a comma, so at least one is needed: an empty string would leave a trailing
  // comma, which is not JSON.
  return R"({"song":{"bpm":120,"notes":[],)" + members + "}}";
}
// The section already has an empty sectionNotes. Members that give the key again come later in the
// text, and the later value is the one that counts, which the digits test below relies on.
std::string SectionWith(const std::string& members) {
  return R"({"song":{"bpm":120,"notes":[{"sectionNotes":[],)" + members + "}]}}";
}

TEST(ChartReader, ReadsEveryKeyOfAChart) {
  // The same key names appear inside the song and beside it, with "sections" being 3 in one place
  // and 7 in the other, so a value stored at the wrong level shows up.
  const std::string text = R"({
    "song": {
      "player2": "dad", "player1": "bf", "speed": 2, "needsVoices": true,
      "sectionLengths": [16, 16], "song": "Bopeebo", "bpm": 100, "sections": 3,
      "notes": [
        {"mustHitSection": true, "typeOfSection": 1, "lengthInSteps": 16,
         "sectionNotes": [[1000, 2, 0], [1250.5, 5, 375.25]]},
        {"mustHitSection": false, "typeOfSection": 0, "lengthInSteps": 8,
         "sectionNotes": [], "bpm": 150, "changeBPM": true}
      ]
    },
    "bpm": 100, "sections": 7, "notes": [null, {"sectionNotes": null}]
  })";
  const auto root = ReadChart(text);
  // An ASSERT, because the song is optional and the next line dereferences it.
  ASSERT_TRUE(root.song);
  const auto& s = *root.song;
  EXPECT_EQ(s.Player2, "dad");
  EXPECT_EQ(s.Player1, "bf");
  EXPECT_EQ(s.Speed, 2);
  EXPECT_TRUE(s.NeedsVoices);
  // This array is kept as text rather than as numbers, with the space after the comma dropped.
  EXPECT_EQ(s.SectionLengths, "[16,16]");
  EXPECT_EQ(s.SongSong, "Bopeebo");
  EXPECT_EQ(s.Bpm, 100);
  EXPECT_EQ(s.Sections, 3);
  ASSERT_TRUE(s.Notes);
  ASSERT_EQ(s.Notes->size(), 2u);
  // Two dereferences: the list of sections may be absent, and each entry in it may be null.
  const auto& first = *(*s.Notes)[0];
  EXPECT_TRUE(first.MustHitSection);
  EXPECT_EQ(first.TypeOfSection, 1);
  EXPECT_EQ(first.LengthInSteps, 16);
  ASSERT_TRUE(first.sectionNotes);
  ASSERT_EQ(first.sectionNotes->size(), 2u);
  EXPECT_EQ((*first.sectionNotes)[1][0].ToString(), "1250.5");
  EXPECT_EQ((*first.sectionNotes)[1][1].ToString(), "5");
  EXPECT_EQ((*first.sectionNotes)[1][2].ToString(), "375.25");
  // A missing tempo or changeBPM stays empty instead of becoming 0 or false, so a section that
  // does not mention them can be told from one that does.
  EXPECT_FALSE(first.Bpm);
  EXPECT_FALSE(first.ChangeBpm);
  const auto& second = *(*s.Notes)[1];
  EXPECT_FALSE(second.MustHitSection);
  EXPECT_EQ(second.LengthInSteps, 8);
  EXPECT_EQ(second.Bpm, 150);
  EXPECT_EQ(second.ChangeBpm, true);
  EXPECT_EQ(root.bpm, 100);
  EXPECT_EQ(root.sections, 7);
  ASSERT_TRUE(root.notes);
  ASSERT_EQ(root.notes->size(), 2u);
  // A null section keeps its place in the list as an empty entry, so the sections after it keep
  // their index. In the next one it is only the list of notes that is null.
  EXPECT_FALSE((*root.notes)[0]);
  EXPECT_FALSE((*root.notes)[1]->sectionNotes);
}

// A double holds about 17 significant digits, so the first number would come back changed if it
// went through one. 18446744073709551616 is 2^64, one more than a 64-bit integer can hold.
TEST(ChartReader, KeepsEveryDigitOfNoteNumbers) {
  const auto root = ReadChart(SectionWith(
      R"("mustHitSection":true,"sectionNotes":[[1234.5678901234567890123456, 5.7, 0.0000000000000000000000000001],
          [18446744073709551616, -0, 1.50e1], [1e3, 7, 12.000]])"));
  const auto& t = *(*root.song->Notes)[0]->sectionNotes;
  std::vector<std::string> texts;
  for (const auto& triple : t)
    for (const auto& d : triple) texts.push_back(d.ToString());
  // Trailing zeros survive: 12.000 stays as it is, and 1.50e1 becomes 15.0, as moving the point
  // one place uses up one of the two decimals. Minus zero loses its sign.
  EXPECT_EQ(texts, (std::vector<std::string>{"1234.5678901234567890123456", "5.7",
                                             "0.0000000000000000000000000001", "18446744073709551616",
                                             "0", "15.0", "1000", "7", "12.000"}));
}

TEST(ChartReader, SkipsUnknownKeysAndDefaultsMissingOnes) {
  // The unknown keys are traps: "extra" holds a "notes" and a "song" of its own, and "bpm2" begins
  // like a known key but has a string value. Skipping must pass over whole nested values and
  // compare full names.
  const auto root = ReadChart(R"({"extra":{"notes":[1,{"song":2}]},"song":{"bpm":90,"notes":[
      {"sectionNotes":[[1,2,3]],"gfSection":true,"altAnim":[{"x":[]}],"bpm2":"x"}],
      "stage":"stage","validScore":true,"mania":[[[]]]},"version":"1.0"})");
  ASSERT_TRUE(root.song);
  EXPECT_FALSE(root.song->Player1);
  EXPECT_FALSE(root.song->Player2);
  EXPECT_FALSE(root.song->SongSong);
  EXPECT_FALSE(root.song->SectionLengths);
  // Missing numbers read as 0 and missing switches as false, while the missing strings above and
  // the lists are left empty.
  EXPECT_EQ(root.song->Speed, 0);
  EXPECT_FALSE(root.song->NeedsVoices);
  const auto& sec = *(*root.song->Notes)[0];
  EXPECT_FALSE(sec.MustHitSection);
  EXPECT_EQ(sec.TypeOfSection, 0);
  EXPECT_EQ(sec.LengthInSteps, 0);
  EXPECT_FALSE(sec.Bpm);
  EXPECT_EQ(sec.sectionNotes->size(), 1u);
  EXPECT_EQ(root.bpm, 0);
  EXPECT_EQ(root.sections, 0);
  EXPECT_FALSE(root.notes);
}

TEST(ChartReader, CarriesSectionLengthsAsReadInCompactForm) {
  // Spaces go between tokens but stay inside strings, as the two before z show. 1.50 keeps its
  // last zero, so numbers are copied as written and not converted and printed again.
  const auto root = ReadChart(SongWith(R"("sectionLengths" : [ 16 , {"a b" : [1.50, "x \"y\"  z"]}, null, [] ])"));
  EXPECT_EQ(root.song->SectionLengths, R"([16,{"a b":[1.50,"x \"y\"  z"]},null,[]])");
  // null leaves the field empty, while an empty array gives the text "[]", so the two remain
  // distinct.
  EXPECT_FALSE(ReadChart(SongWith(R"("sectionLengths":null)")).song->SectionLengths);
  EXPECT_EQ(ReadChart(SongWith(R"("sectionLengths":[])")).song->SectionLengths, "[]");
}

// Halves move away from zero on both sides, 2.5 to 3 and -2.5 to -3, and anything less than half
// is dropped, 99.49 to 99. Exponents are worked out first, so 1.2e2 is 120.
TEST(ChartReader, RoundsFractionalWholeNumberKeysHalfAwayFromZero) {
  struct Case {
    const char* members;
    std::int64_t speed, bpm;
  };
  for (const Case& c : std::vector<Case>{{R"("speed":2.5,"bpm":150.5)", 3, 151},
                                         {R"("speed":-2.5,"bpm":0.5)", -3, 1},
                                         {R"("speed":1.4,"bpm":99.49)", 1, 99},
                                         {R"("speed":1e0,"bpm":1.2e2)", 1, 120}}) {
    // Built by hand because SongWith would put a second "bpm" into the song.
    const auto root = ReadChart(R"({"song":{"notes":[],)" + std::string(c.members) + "}}");
    EXPECT_EQ(root.song->Speed, c.speed) << c.members;
    EXPECT_EQ(root.song->Bpm, c.bpm) << c.members;
  }
  const auto root = ReadChart(SectionWith(R"("bpm":99.5,"typeOfSection":0.5,"lengthInSteps":15.5)"));
  const auto& sec = *(*root.song->Notes)[0];
  EXPECT_EQ(sec.Bpm, 100);
  EXPECT_EQ(sec.TypeOfSection, 1);
  EXPECT_EQ(sec.LengthInSteps, 16);
  // substr(0, 0) is an empty string, so the text read is just the literal. It shows that the tempo
  // outside the song is rounded in the same way.
  EXPECT_EQ(ReadChart(SongWith("").substr(0, 0) + R"({"song":{"bpm":1,"notes":[]},"bpm":2.5})").bpm, 3);
}

TEST(ChartReader, RefusesATempoOfZeroOrLess) {
  // The check sees the rounded value, so 0.4 is refused as 0. A song with no tempo at all is
  // refused too, because a missing number reads as 0.
  for (const char* song : {R"({"song":{"bpm":0,"notes":[]}})", R"({"song":{"bpm":-120,"notes":[]}})",
                           R"({"song":{"bpm":0.4,"notes":[]}})", R"({"song":{"notes":[]}})"}) {
    EXPECT_EQ(chart_test::MessageOf([&] { ReadChart(song); }), "Chart tempo must be positive.") << song;
  }
  try {
    ReadChart(R"({"song":{"notes":[],"bpm":-1}})");
    FAIL() << "no error";
  } catch (const ChartReadError& e) {
    // The error points just past the value -1, not to the end of the song, so a player is led to
    // the number itself.
    EXPECT_EQ(e.byte(), std::string(R"({"song":{"notes":[],"bpm":-1)").size());
  }
  EXPECT_NO_THROW(ReadChart(R"({"bpm":0})"));  // no song: nothing to play, nothing to refuse here
}

// Each wrong value names its key and stops at the value.
TEST(ChartReader, WrongTypesNameTheKeyAndWhereReadingStopped) {
  // Comparing the error's position with the length of `upTo` spares the table from hand-counted
  // offsets, and shows the reader of a case where the error lies.
  struct Case {
    std::string text;
    std::string message;  // part of the error
    std::string upTo;     // the text up to where the error must point (at or just past it)
  };
  // For a string, number, boolean or null the position is just past the whole value; for an array
  // or object it is just past the opening bracket, since the type is already wrong there. The
  // changeBPM case finds its place by cutting the four closing characters "}]}}" off the wrapped
  // text. 3000000000 exceeds the 32-bit limit of the outer tempo, while 1e19 and 2^64 - 1 exceed a
  // signed 64-bit speed.
  const std::vector<Case> cases = {
      {R"({"song":{"bpm":"120","notes":[]}})", R"("song.bpm" must be a number, found a string)",
       R"({"song":{"bpm":"120")"},
      {R"({"song":{"bpm":120,"notes":[{"mustHitSection":1,"sectionNotes":[]}]}})",
       R"("song.notes[0].mustHitSection" must be true or false, found a number)",
       R"({"song":{"bpm":120,"notes":[{"mustHitSection":1)"},
      {R"({"song":{"bpm":120,"notes":[{"sectionNotes":[]},{"sectionNotes":[[1,2,3],[1,2,"3"]]}]}})",
       R"("song.notes[1].sectionNotes[1][2]" must be a number, found a string)",
       R"({"song":{"bpm":120,"notes":[{"sectionNotes":[]},{"sectionNotes":[[1,2,3],[1,2,"3")"},
      {R"({"song":{"bpm":120,"notes":[{"sectionNotes":[null]}]}})",
       R"("song.notes[0].sectionNotes[0]" must be an array of numbers [time, lane, length], found null)",
       R"({"song":{"bpm":120,"notes":[{"sectionNotes":[null)"},
      {R"({"song":{"bpm":120,"notes":[{"sectionNotes":[[1,[2],3]]}]}})",
       R"("song.notes[0].sectionNotes[0][1]" must be a number, found an array)",
       R"({"song":{"bpm":120,"notes":[{"sectionNotes":[[1,[)"},
      {R"([{"song":{}}])", "the chart must be a JSON object, found an array", "["},
      {R"("chart")", "the chart must be a JSON object, found a string", R"("chart")"},
      {R"({"song":5})", R"("song" must be an object or null, found a number)", R"({"song":5)"},
      {R"({"song":{"notes":{}}})", R"("song.notes" must be an array of section objects or null, found an object)",
       R"({"song":{"notes":{)"},
      {R"({"notes":[true]})", R"("notes[0]" must be a section object or null, found a boolean)",
       R"({"notes":[true)"},
      {R"({"song":{"player2":3}})", R"("song.player2" must be a string or null, found a number)",
       R"({"song":{"player2":3)"},
      {R"({"song":{"sectionLengths":{}}})", R"("song.sectionLengths" must be an array or null, found an object)",
       R"({"song":{"sectionLengths":{)"},
      {R"({"song":{"bpm":null}})", R"("song.bpm" must be a number, found null)", R"({"song":{"bpm":null)"},
      {R"({"song":{"needsVoices":null}})", R"("song.needsVoices" must be true or false, found null)",
       R"({"song":{"needsVoices":null)"},
      {SectionWith(R"("changeBPM":"yes")"), R"(.changeBPM" must be true, false or null, found a string)",
       SectionWith(R"("changeBPM":"yes")").substr(0, SectionWith(R"("changeBPM":"yes")").size() - 4)},
      {R"({"bpm":3000000000})", R"("bpm" is out of range: 3000000000 (must be -2147483648 to 2147483647))",
       R"({"bpm":3000000000)"},
      {R"({"song":{"speed":1e19}})", R"("song.speed" is out of range: 1e19)", R"({"song":{"speed":1e19)"},
      {R"({"song":{"speed":18446744073709551615}})", R"("song.speed" is out of range)",
       R"({"song":{"speed":18446744073709551615)"},
      {R"({"song":{"notes":[{"sectionNotes":[[1e29,1,0]]}]}})",
       R"(note number 1e29 at "song.notes[0].sectionNotes[0][0]" is out of range)",
       R"({"song":{"notes":[{"sectionNotes":[[1e29)"},
  };
  for (const Case& c : cases) {
    try {
      ReadChart(c.text);
      // ADD_FAILURE records the failure without leaving the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "read without error: " << c.text;
    } catch (const ChartReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(e.byte(), c.upTo.size()) << c.text;
    }
  }
}

TEST(ChartReader, ReportsLineAndColumnOfAWrongValue) {
  const std::string text = "{\n  \"song\": {\n    \"speed\": \"fast\"\n  }\n}";
  const std::string msg = chart_test::MessageOf([&] { ReadChart(text); });
  EXPECT_EQ(msg, R"(Chart error at line 3, column 20 (byte 33): "song.speed" must be a number, found a string.)");
}

TEST(ChartReader, TextThatIsNotJsonFailsInTheParserWithItsPosition) {
  // In order: text cut short, no text, something after the document, a number too large for a
  // double, and a byte that UTF-8 never uses.
  for (const std::string& text : {std::string(R"({"song":)"), std::string(""), std::string(R"({"song":{}} x)"),
                                 std::string(R"({"song":{"bpm":1e400}})"), std::string("{\"a\":\"\xff\"}")}) {
    try {
      ReadChart(text);
      ADD_FAILURE() << "read without error: " << text;
    } catch (const ChartReadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Chart is not valid JSON: ", 0), 0u) << e.what();
      // An error at the end of the text may be placed one past its last byte, hence the + 1.
      EXPECT_LE(e.byte(), text.size() + 1);
    }
  }
}

TEST(ChartReader, ANulByteAnywhereIsRefused) {
  const std::string chart = R"({"song":{"bpm":120,"notes":[]}})";
  // After the document (where the parser would stop and accept), inside a string, and first.
  for (const std::string& text : {chart + '\0' + "{\"more\":1}", std::string(R"({"song":{"player2":"d)") + '\0' +
                                                                       R"(ad","bpm":120,"notes":[]}})",
                                  std::string(1, '\0') + chart}) {
    try {
      ReadChart(text);
      ADD_FAILURE() << "read without error";
    } catch (const ChartReadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Chart is not valid JSON: a NUL byte at byte ", 0), 0u) << e.what();
      // The position is the NUL's own zero-based offset, not the place after it as with wrong
      // values; for the last text it is 0.
      EXPECT_EQ(e.byte(), text.find('\0'));
    }
  }
}

TEST(ChartReader, ReadsPastAByteOrderMark) {
  // EF BB BF is the byte order mark in UTF-8, which some editors put at the start of a file.
  const auto root = ReadChart("\xEF\xBB\xBF{\"song\":{\"bpm\":60,\"notes\":[]}}");
  EXPECT_EQ(root.song->Bpm, 60);
}

TEST(ChartReader, PositionOfCountsLinesAndColumnsFromOne) {
  EXPECT_EQ(Gloamreel::Json::PositionOf("ab\ncd", 0).line, 1u);
  EXPECT_EQ(Gloamreel::Json::PositionOf("ab\ncd", 0).column, 1u);
  EXPECT_EQ(Gloamreel::Json::PositionOf("ab\ncd", 4).line, 2u);
  EXPECT_EQ(Gloamreel::Json::PositionOf("ab\ncd", 4).column, 2u);
}

}  // namespace
