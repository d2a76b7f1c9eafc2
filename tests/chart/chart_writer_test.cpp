/*
 * Checks the exact text WriteChart produces, mostly by reading a chart with ReadChart and writing
 * it again. The records between the two calls decide what survives: known keys come out in a fixed
 * order with defaults filled in, and unknown keys are gone. Other tests build the records by hand
 * to reach nulls and strings that need escaping. The last test runs the read and write pair twice
 * and expects the second pass to change nothing.
 */
#include "chart/chart_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_reader.h"

using Gloamreel::Decimal;
using Gloamreel::Json::Note;
using Gloamreel::Json::ReadChart;
using Gloamreel::Json::Song;
using Gloamreel::Json::WriteChart;

namespace {

TEST(ChartWriter, WritesCompactJsonInKeyOrderWithRootDefaults) {
  // Keys in a scrambled order, spread over lines, with keys the format does not know.
  const std::string text = R"({
    "notes": null,
    "song": {
      "bpm": 100, "notes": [
        {"sectionNotes": [[1000.50, 5.7, 0, 99]], "lengthInSteps": 16, "mustHitSection": true,
         "typeOfSection": 0, "bpm": 150, "changeBPM": false, "altAnim": true}
      ],
      "song": "Tutorial", "needsVoices": false, "speed": 1, "player1": "bf", "player2": "gf",
      "stage": "stage"
    }
  })";
  // The unknown keys altAnim and stage vanish, and the absent sectionLengths comes out as null.
  // Note numbers keep their digits: 1000.50 holds on to its trailing zero and the fourth number,
  // 99, stays in the list.
  EXPECT_EQ(WriteChart(ReadChart(text)),
            R"({"song":{"player2":"gf","player1":"bf","speed":1,"needsVoices":false,"sectionLengths":null,)"
            R"("song":"Tutorial","notes":[{"mustHitSection":true,"typeOfSection":0,"lengthInSteps":16,)"
            R"("sectionNotes":[[1000.50,5.7,0,99]],"bpm":150,"changeBPM":false}],"bpm":100,"sections":0},)"
            R"("bpm":0,"sections":0,"notes":null})");
}

TEST(ChartWriter, LeavesOutNullSectionTempoKeysOnly) {
  struct Case {
    const char* sectionKeys;
    const char* written;
  };
  // A bpm or changeBPM that is absent and one that is explicitly null give the same output, with
  // the key left out. A null sectionNotes is different: it is written as null, and an empty list
  // as []. The two tempo keys are independent, so either can appear alone.
  for (const Case& c : std::vector<Case>{
           {R"("sectionNotes":[])",
            R"({"mustHitSection":false,"typeOfSection":0,"lengthInSteps":0,"sectionNotes":[]})"},
           {R"("sectionNotes":[],"bpm":null,"changeBPM":null)",
            R"({"mustHitSection":false,"typeOfSection":0,"lengthInSteps":0,"sectionNotes":[]})"},
           {R"("sectionNotes":null,"changeBPM":true)",
            R"({"mustHitSection":false,"typeOfSection":0,"lengthInSteps":0,"sectionNotes":null,"changeBPM":true})"},
           {R"("bpm":90,"sectionNotes":[[0,0,0]])",
            R"({"mustHitSection":false,"typeOfSection":0,"lengthInSteps":0,"sectionNotes":[[0,0,0]],"bpm":90})"},
       }) {
    const std::string out =
        WriteChart(ReadChart(std::string(R"({"song":{"bpm":1,"notes":[{)") + c.sectionKeys + "}]}}"));
    const std::string expected = std::string(R"({"song":{"player2":null,"player1":null,"speed":0,"needsVoices":false,)"
                                             R"("sectionLengths":null,"song":null,"notes":[)") +
                                 c.written + R"(],"bpm":1,"sections":0},"bpm":0,"sections":0,"notes":null})";
    EXPECT_EQ(out, expected) << c.sectionKeys;
  }
}

TEST(ChartWriter, WritesNullsWhereTheRecordsHoldThem) {
  Song::Root root;
  EXPECT_EQ(WriteChart(root), R"({"song":null,"bpm":0,"sections":0,"notes":null})");
  // The list is optional. Until emplace gives it a value it is written as null, as the expectation
  // above shows.
  root.notes.emplace();
  root.notes->push_back(nullptr);
  root.notes->push_back(std::make_shared<Note>());
  root.bpm = -7;
  EXPECT_EQ(WriteChart(root),
            R"({"song":null,"bpm":-7,"sections":0,"notes":[null,{"mustHitSection":false,"typeOfSection":0,)"
            R"("lengthInSteps":0,"sectionNotes":null}]})");
}

TEST(ChartWriter, EscapesStringsAndReplacesBrokenText) {
  Song::Root root;
  root.song = std::make_shared<Song>("da\"d\\\n\t\x01", "b\xC3\xA9", 2, true, "bad \xFF byte", 120);
  root.song->Notes.emplace();
  const std::string out = WriteChart(root);
  EXPECT_NE(out.find(R"("player2":"da\"d\\\n\t\u0001")"), std::string::npos) << out;
  EXPECT_NE(out.find("\"player1\":\"b\xC3\xA9\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"song\":\"bad \xEF\xBF\xBD byte\""), std::string::npos) << out;
  // And it reads back to the same strings.
  const auto back = ReadChart(out);
  EXPECT_EQ(back.song->Player2, "da\"d\\\n\t\x01");
  EXPECT_EQ(back.song->Player1, "b\xC3\xA9");
}

TEST(ChartWriter, WritingWhatWasReadIsStable) {
  // The texts hold the awkward values: nested sectionLengths, a null section, notes with no or one
  // number, both ends of the 64-bit integer range and the largest and smallest decimals.
  for (const char* text : {
           R"({"song":{"bpm":120,"notes":[]}})",
           R"({"song":{"bpm":120,"speed":-3,"sectionLengths":[1,[2,{"k":null}],"s"],"notes":[null,{"sectionNotes":[[],[1],[1.000,-2,3e-5,4]]}]},"bpm":5,"sections":-1,"notes":[]})",
           R"({"song":{"player1":"","bpm":9223372036854775807,"sections":-9223372036854775808,"notes":[{"sectionNotes":[[79228162514264337593543950335,-79228162514264337593543950335,0.0000000000000000000000000001]],"typeOfSection":-1}]}})",
       }) {
    const std::string once = WriteChart(ReadChart(text));
    // The first pass may differ from the input, since it fills in defaults and reorders keys, so
    // the second pass is compared with the first and not with the text.
    EXPECT_EQ(WriteChart(ReadChart(once)), once) << text;
    // None of the inputs has white space inside a string, so a blank found here would have come
    // from the writer's layout.
    EXPECT_EQ(once.find_first_of(" \n\t"), std::string::npos) << once;
  }
}

}  // namespace
