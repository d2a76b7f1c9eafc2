// The lane-array chart: reading (any key order, defaults, what is refused and what is mended),
// writing (the record's key order, floats that read back exactly) and the files the editor and
// the lane-array player share in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "core/lane_array_chart.h"
#include "core/lane_chart_files.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/testing/harness.h"

namespace {

using namespace Gloamreel;
namespace fs = std::filesystem;

TEST(LaneArrayChart, ReadsKeysInAnyOrderAndKeepsDefaultsForMissingOnes) {
  // The keys are out of record order and "extra" holds a nested object. Unknown keys are skipped
  // whole and are not listed in problems.
  const LaneArrayReadResult r = ReadLaneArrayChart(
      R"({"holdNotesDown":[0,3],"notesDown":[0,-150],"scrollSpeed":2.5,"extra":{"x":1},"bpm":120,"songName":"Tide"})");
  EXPECT_EQ(r.chart.songName, "Tide");
  EXPECT_EQ(r.chart.bpm, 120);
  EXPECT_FLOAT_EQ(r.chart.scrollSpeed, 2.5f);
  EXPECT_EQ(r.chart.notesDown, (std::vector<float>{0, -150}));
  EXPECT_EQ(r.chart.holdNotesDown, (std::vector<std::int32_t>{0, 3}));
  EXPECT_TRUE(r.chart.notesLeft.empty());
  EXPECT_TRUE(r.chart.holdNotesRight.empty());
  EXPECT_TRUE(r.problems.empty());

  // Empty text, white space, an empty object and null values are the record's defaults.
  for (const char* text : {"", "  \n\t", "{}", R"({"songName":null,"bpm":null,"notesUp":null})"}) {
    // Blank text is not an error here: it gives the same record as "{}", and a null value leaves
    // its field at the default.
    const Exported d = ReadLaneArrayChart(text).chart;
    EXPECT_EQ(d, Exported{}) << text;
    EXPECT_EQ(d.songName, "DefaultSusName");
    EXPECT_EQ(d.bpm, 150);
    EXPECT_FLOAT_EQ(d.scrollSpeed, 7.0f);
  }
  // A whole tempo written with a point is still whole.
  EXPECT_EQ(ReadLaneArrayChart(R"({"bpm":130.0})").chart.bpm, 130);
}

TEST(LaneArrayChart, RefusesWhatIsNoChart) {
  const struct {
    // A std::string with an explicit length keeps the zero byte and what follows it. Built from a
    // plain literal, the first case would end at the NUL and read as the valid chart {"bpm":120}.
    std::string text;
    const char* reason;
  } cases[] = {
      {std::string("{\"bpm\":120}\0{\"bpm\":1}", 22), "NUL"},
      {std::string("{\"songName\":\"a\0b\"}", 19), "NUL"},
      {"[1,2]", "not a JSON object"},
      {"{\"bpm\":", "lane-array chart"},
      {"{} trailing", "lane-array chart"},
      {R"({"songName":5})", "songName"},
      {R"({"bpm":"fast"})", "bpm"},
      {R"({"bpm":120.5})", "bpm"},
      {R"({"bpm":3000000000})", "bpm"},
      {R"({"scrollSpeed":"x"})", "scrollSpeed"},
      {R"({"scrollSpeed":1e300})", "scrollSpeed"},
      {R"({"notesLeft":{"a":1}})", "notesLeft"},
      {R"({"notesUp":[0,"x"]})", "notesUp[1]"},
      {R"({"holdNotesRight":[1.5]})", "holdNotesRight[0]"},
      {R"({"holdNotesDown":[4294967296]})", "holdNotesDown[0]"},
      {R"({"notesDown":[-1e400]})", "overflow"},
  };
  // The numeric cases sit past different limits. 3000000000 is above the 32-bit maximum of
  // 2147483647, and 4294967296 is 2^32, which would wrap to 0 if it were merely truncated. 1e300
  // fits a double but no float, and -1e400 does not even fit a double, so it fails as an overflow
  // although it stands in a note array.
  for (const auto& c : cases) {
    try {
      ReadLaneArrayChart(c.text);
      // Reached only if nothing was thrown. An exception of another type passes the catch below
      // and fails the test as well.
      ADD_FAILURE() << "read: " << c.text;
    } catch (const LaneArrayChartError& e) {
      // The reason must name the key, and for arrays also the entry counted from zero, as in
      // notesUp[1].
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

TEST(LaneArrayChart, EntriesNoFloatCanHoldReadAsEmptyStepsAndSaySo) {
  const LaneArrayReadResult r = ReadLaneArrayChart(R"({"notesLeft":[-150,1e39,-450,-3.5e38]})");
  // The largest float is about 3.4e38, so 1e39 and -3.5e38 do not fit. They become 0 and are not
  // dropped, which keeps -450 at index 2: an entry's index is its step, and removing one would
  // shift all later notes.
  EXPECT_EQ(r.chart.notesLeft, (std::vector<float>{-150, 0, -450, 0}));
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_NE(r.problems[0].find("notesLeft[1]"), std::string::npos) << r.problems[0];
  EXPECT_NE(r.problems[1].find("notesLeft[3]"), std::string::npos) << r.problems[1];
}

TEST(LaneArrayChart, WritesTheRecordsKeyOrderAndReadsBackTheSameRecord) {
  Exported c;
  c.songName = "Quote \" and \\ slash";
  c.bpm = 128;
  // 2.3 has no exact binary form. The writer must give digits that read back to the same float,
  // and the check below wants them as short as 2.3.
  c.scrollSpeed = 2.3f;
  c.notesLeft = {0.1f, -150, 0, -2400};
  c.holdNotesLeft = {0, 2, 0, 0};
  // The value is -(235200 + 2250) = -237450, so a writer that kept fewer than six digits would not
  // read back the same number.
  c.notesRight = {-(2400.f * 98 + 150 * 15)};
  // Negative zero is written as 0. The round trip at the end still holds, because -0.0 and 0
  // compare equal.
  c.notesDown = {-0.f, 0};
  c.holdNotesRight = {64};
  const std::string text = WriteLaneArrayChart(c);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("{\"songName\":", 0), 0u);
  // Collects where each key occurs in the text, listed in record order; ascending positions mean
  // the writer kept that order.
  std::vector<std::size_t> at;
  for (const char* key : {"\"bpm\"", "\"scrollSpeed\"", "\"notesLeft\"", "\"notesDown\"", "\"notesUp\"",
                          "\"notesRight\"", "\"holdNotesLeft\"", "\"holdNotesDown\"", "\"holdNotesUp\"",
                          "\"holdNotesRight\""})
    at.push_back(text.find(key));
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
  EXPECT_NE(text.find("\"notesLeft\":[0.1,-150,0,-2400]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"scrollSpeed\":2.3,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"notesDown\":[0,0]"), std::string::npos) << "-0 is an empty step: " << text;
  EXPECT_EQ(ReadLaneArrayChart(text).chart, c);
}

TEST(LaneArrayChart, PositionValuesOfPagesAndSteps) {
  // The first step of the first page would come out as 0, which the arrays use for an empty step,
  // so it gets 0.1 instead.
  EXPECT_FLOAT_EQ(LaneArrayPosition(0, 0), 0.1f);
  EXPECT_FLOAT_EQ(LaneArrayPosition(0, 1), -150.f);
  // A page is 2400 long and a step 150, which makes 16 steps to a page. Steps therefore run from 0
  // to 15, and page 98, step 15 gives -237450.
  EXPECT_FLOAT_EQ(LaneArrayPosition(1, 0), -2400.f);
  EXPECT_FLOAT_EQ(LaneArrayPosition(98, 15), -(2400.f * 98 + 150.f * 15));
}

class LaneChartFilesTest : public ::testing::Test {
 protected:
  engine::testing::Harness h;
};

TEST_F(LaneChartFilesTest, ChartsLiveInTheirOwnFolderNamedAfterTheirTitle) {
  EXPECT_EQ(LaneChartFiles::Folder(), engine::Files::PersistentDataPath() + "/lanecharts");
  // The extension is added even to a title that already ends in .json. Slashes and the tab turn
  // into underscores, while dots stay as they are next to other characters; a title of nothing but
  // ".." becomes "__", and an empty one becomes "Untitled".
  const struct {
    const char* title;
    const char* file;
  } names[] = {{"Tide", "Tide.json"},
               {"settings.json", "settings.json.json"},
               {"songdata", "songdata.json"},
               {"AC/DC", "AC_DC.json"},
               {"../../etc/passwd", ".._.._etc_passwd.json"},
               {"..", "__.json"},
               {"", "Untitled.json"},
               {"tab\there", "tab_here.json"}};
  for (const auto& n : names) EXPECT_EQ(LaneChartFiles::FileNameFor(n.title), n.file) << n.title;
  const std::string longTitle(300, 'x');
  // 200 bytes of title plus the 5 of ".json".
  EXPECT_EQ(LaneChartFiles::FileNameFor(longTitle).size(), 205u);
  // Never cut inside a character.
  std::string accents;
  // Each of these characters takes two bytes in UTF-8, 300 in all, so the name has to be cut. Once
  // the 5 bytes of the extension are taken off, an odd count would mean half a character was left.
  for (int i = 0; i < 150; ++i) accents += "\xC3\xA9";
  const std::string cut = LaneChartFiles::FileNameFor(accents);
  EXPECT_EQ((cut.size() - 5) % 2, 0u) << cut.size();
}

TEST_F(LaneChartFilesTest, ASongNamedAfterTheGamesFilesLeavesThemAlone) {
  engine::Settings::SetInt("volumeProbe", 3);
  // Saving puts a real settings file on disk, so the comparison at the end has contents to check.
  engine::Settings::Save();
  const std::string settingsPath = engine::Settings::FilePath();
  ASSERT_TRUE(engine::Files::IsFile(settingsPath));
  const std::string before = engine::Files::ReadAllText(settingsPath);
  Exported c;
  // These titles match names used directly in the data folder. The chart folder and the added
  // extension keep the saved charts apart from them.
  for (const char* title : {"settings.json", "songdata", "log.txt"}) {
    c.songName = title;
    const std::string path = LaneChartFiles::Save(c);
    // Save returns the path that PathFor gives for the title, so a chart can be found again from
    // its title alone.
    EXPECT_EQ(path, LaneChartFiles::PathFor(title));
    EXPECT_EQ(ReadLaneArrayChart(LaneChartFiles::ReadText(path)).chart, c);
  }
  EXPECT_EQ(engine::Files::ReadAllText(settingsPath), before);
  EXPECT_FALSE(engine::Files::IsFile(engine::Files::PersistentDataPath() + "/songdata"));
}

TEST_F(LaneChartFilesTest, ReadingLogsWhatItFindsAndTheLastSavedIsTheNewest) {
  // With no chart saved yet the answer is an empty string, so this has to run before the first
  // Save.
  EXPECT_EQ(LaneChartFiles::LastSaved(), "");
  // A missing chart reads as empty text with an error in the log, the same behaviour as
  // GlobalDataSfutt::ReadShit.
  EXPECT_EQ(LaneChartFiles::ReadText(LaneChartFiles::PathFor("Nothing")), "");
  EXPECT_TRUE(h.LogContains("trying to find shit at " + LaneChartFiles::PathFor("Nothing")));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "Shit not found, u sure it even exists?"));

  Exported a, b;
  a.songName = "First";
  b.songName = "Second";
  const std::string pa = LaneChartFiles::Save(a);
  const std::string pb = LaneChartFiles::Save(b);
  // Two saves in a row may get the same file time, so the first is set back five seconds to make
  // the order certain.
  fs::last_write_time(pa, fs::last_write_time(pb) - std::chrono::seconds(5));
  EXPECT_EQ(LaneChartFiles::LastSaved(), pb);
  LaneChartFiles::Save(a);  // saving again makes it the newest
  EXPECT_EQ(LaneChartFiles::LastSaved(), pa);
  // Other files in the folder are not charts.
  std::ofstream(LaneChartFiles::Folder() + "/notes.txt") << "x";
  // The text file is made newer than both charts, so only its being no chart can keep it out of
  // the result.
  fs::last_write_time(LaneChartFiles::Folder() + "/notes.txt", fs::last_write_time(pa) + std::chrono::seconds(5));
  EXPECT_EQ(LaneChartFiles::LastSaved(), pa);

  // Cleared so that the message checked below comes from this read.
  h.ClearLog();
  const std::string text = LaneChartFiles::ReadText(pa);
  EXPECT_TRUE(h.LogContains("Loaded shit succesfully, the extracted json is " + text));
  // A FIFO is no chart: refused at once instead of waiting for a writer.
  const std::string fifo = LaneChartFiles::Folder() + "/pipe.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A path that exists but is no regular file throws, unlike a missing one, which reads as empty
  // text.
  EXPECT_THROW(LaneChartFiles::ReadText(fifo), std::runtime_error);
}

}  // namespace
