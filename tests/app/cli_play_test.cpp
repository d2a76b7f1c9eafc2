// Headless play from the command line, run as a player would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/run_command.h"

namespace {
namespace fs = std::filesystem;

// The two streams are kept apart so that `out` can be parsed as JSON line by line while `err` is
// searched for messages.
struct Result {
  int code = -1;
  std::string out, err;
};

// Each test gets its own randomly named folder, made in the constructor and deleted in the
// destructor, so stored settings and statistics never pass from one test to another.
class CliPlay : public ::testing::Test {
 protected:
  CliPlay() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("gloamreel-cli-play-" + std::to_string(rd()));
    fs::create_directories(dir_ / "assets");
  }
  ~CliPlay() override {
    // With an error_code, remove_all reports a failure instead of throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static bool Built() { return fs::exists(Exe()); }
  static std::string Exe() { return std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel"; }
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before the path is returned to be used in a command. `name` may include subfolders, but they
  // must already exist, as opening a file does not create them.
  std::string File(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  // Runs with an asset folder of our own (empty unless a test fills it) and a fresh data folder.
  Result Run(const std::string& args, const std::string& assets = "") const {
    // The error file is overwritten by each run and read back only after RunCommand has waited for
    // the process to end. The data folder, in contrast, stays the same for every run within a
    // test, so one command can store what a later one reads.
    const std::string errFile = (dir_ / "stderr.txt").string();
    const std::string cmd = "GLOAMREEL_ASSET_DIR='" + (assets.empty() ? (dir_ / "assets").string() : assets) + "' '" +
                            Exe() + "' --data-dir '" + (dir_ / "data").string() + "' " + args + " 2>'" + errFile + "'";
    const app_test::CommandResult run = app_test::RunCommand(cmd);
    return {run.code, run.out, app_test::ReadWholeFile(errFile)};
  }
  // Every line has to be a complete JSON value: parse throws on anything else, a blank line
  // included, and that fails the test. This also proves that nothing but JSON reaches standard
  // output.
  static std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  fs::path dir_;
};

// Three notes: one at 500 ms in a section the player does not have to hit, then two at 1000 and
// 1500 ms in a section that is the player's. The tests below count on these times and lanes.
constexpr const char* kChart =
    R"({"song":{"player2":"dad","player1":"bf","speed":2,"needsVoices":true,"song":"Cli","notes":[)"
    R"({"mustHitSection":false,"lengthInSteps":16,"sectionNotes":[[500,1,0]]},)"
    R"({"mustHitSection":true,"lengthInSteps":16,"sectionNotes":[[1000,2,0],[1500,3,0]]}],"bpm":120,"sections":2}})";

// Only the note at 1000 ms gets a key press, so the run shows three outcomes at once: the
// opponent's note played by itself, the player's note hit, and the player's last note missed.
TEST_F(CliPlay, AChartPlaysWithKeysOnTheSongStopwatch) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  const std::string chart = File("song.json", kChart);
  const std::string inputs = File("keys.txt", "# up arrow at the first note, 40 ms early\n960 down uparrow\n970 up uparrow\n");
  const Result r = Run("--headless --play-chart '" + chart + "' --inputs '" + inputs + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  // One line for each of the three notes, then one with the closing figures. Being an ASSERT, it
  // stops the test before a missing line is indexed.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  // No key is given for this note, yet it is reported as hit 1 ms after its time, because it
  // belongs to the opponent's section.
  EXPECT_EQ(lines[0], nlohmann::json::parse(
                          R"({"at":501,"time":500,"lane":1,"row":2,"hold":false,"placeholder":false,"result":"Sick"})"));
  EXPECT_EQ(lines[1]["at"], 960);
  EXPECT_EQ(lines[1]["time"], 1000);
  EXPECT_EQ(lines[1]["row"], 1);
  EXPECT_EQ(lines[1]["result"], "Sick");  // 40 ms off
  EXPECT_EQ(lines[2]["at"], 1636);        // the last note was never pressed: 136 ms late
  EXPECT_EQ(lines[2]["result"], "Miss");
  EXPECT_EQ(lines[3]["stats"]["missedHits"], 1);
  // Two lines say "Sick", but the total is 1: the opponent's note is left out of the player's
  // figures.
  EXPECT_EQ(lines[3]["stats"]["totalSickHits"], 1);
  EXPECT_EQ(lines[3]["stats"]["currentScore"], 5);
  EXPECT_EQ(lines[3]["hp"], 50);
  EXPECT_FALSE(lines[3].contains("gameOver"));
  // A chart run leaves no statistics behind.
  EXPECT_FALSE(fs::exists(dir_ / "data" / "songdata"));
}

// Depends on both runs sharing the data folder: the first stores the binding, the second starts as
// a new process and must find it there.
TEST_F(CliPlay, StoredKeyBindingsApply) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  // The up lane bound to "i" (105) in the settings store, as the menu scene would apply it.
  Result set = Run("settings set up 105 --type int");
  ASSERT_EQ(set.code, 0) << set.err;
  const std::string chart = File("song.json", kChart);
  // The key goes down exactly at the time of the chart's 1000 ms note, so a "Sick" at 1000 can
  // only come from "i" having reached that note's lane.
  const std::string inputs = File("keys.txt", "1000 down i\n1010 up i\n");
  const Result r = Run("--headless --play-chart '" + chart + "' --inputs '" + inputs + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1]["at"], 1000);
  EXPECT_EQ(lines[1]["result"], "Sick");
}

TEST_F(CliPlay, FailuresAreExplained) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  // The text stops right after the key, so the file exists and opens but cannot be parsed.
  const std::string broken = File("broken.json", "{\"song\":");
  const std::string chart = File("song.json", kChart);
  // The other input files use "down" and "up" as the action; "press" is neither, and the message
  // has to name the line it stands on.
  const std::string badKeys = File("bad.txt", "100 press uparrow\n");
  // Code 2 marks options that are wrong or do not belong together, code 1 a file, chart or
  // catalogue that lets the run down. The two --autoplay cases with code 1 and 2 differ only in
  // the difficulty, so a bad difficulty is reported before the missing catalogue.
  const Case cases[] = {
      {"--headless --play-chart '" + broken + "'", 1, "could not be played"},
      {"--headless --play-chart /nonexistent/chart.json", 1, "/nonexistent/chart.json"},
      {"--headless --play-chart '" + chart + "' --inputs '" + badKeys + "'", 1, "input line 1"},
      {"--headless --play-chart '" + chart + "' --inst /nonexistent/inst.ogg", 1, "/nonexistent/inst.ogg"},
      {"--headless --autoplay Anything", 1, "needs the stock song catalogue"},
      {"--headless --autoplay Anything --difficulty extreme", 2, "easy, normal or hard"},
      {"--headless --difficulty easy", 2, "--difficulty goes with --autoplay"},
      {"--headless --inst x.ogg", 2, "go with --play-chart"},
      {"--headless --autoplay Anything --frames 0 --screenshot x.png", 2, "--frames must be at least 1"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    // A failed run leaves standard output empty, so a script reading JSON from it gets no partial
    // result.
    EXPECT_EQ(r.out, "") << c.args;
  }
  // A catalogue without the title, or whose stage scene is not built.
  fs::create_directories(dir_ / "assets" / "songs");
  // One row is enough for both messages: "Unknown" fails the title lookup, while "Known" passes it
  // and fails on its stage number. The songs folder has to be made first, since File does not
  // create it.
  File("assets/songs/catalogue.json", R"([{"title":"Known","stage":99,"track":0}])");
  Result r = Run("--headless --autoplay Unknown");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("\"Unknown\" is not a stock song title"), std::string::npos) << r.err;
  r = Run("--headless --autoplay Known");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("is not in this build yet"), std::string::npos) << r.err;
}

// The limit is 30 * 60 * 1000 = 1800000 ms, and 1800001 is the nearest miss. It holds on both
// sides of zero, and for a note's end as well as its start: [1000,3,1000000000] begins early
// enough but is held far beyond the limit.
TEST_F(CliPlay, NotesBeyondThirtyMinutesAreRefusedBeforeTheSilentTrackIsMade) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  // Without --inst the run makes a silent track as long as the chart: 10^7 ms would have cost
  // gigabytes, 10^20 ms a size no double converts to.
  for (const char* note : {"[10000000,0,0]", "[1e20,1,0]", "[-100000000,2,0]", "[1000,3,1000000000]", "[1800001,0,0]"}) {
    SCOPED_TRACE(note);
    // Each chart also has an acceptable note at 500 ms, placed first, so the check has to look
    // beyond the first note.
    const std::string chart = File("far.json", std::string(R"({"song":{"bpm":120,"speed":1,"notes":[)") +
                                                   R"({"mustHitSection":true,"sectionNotes":[[500,0,0],)" + note +
                                                   "]}]}}");
    const Result r = Run("--headless --play-chart '" + chart + "'");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("must lie within 1800000 ms (30 minutes)"), std::string::npos) << r.err;
  }
}

TEST_F(CliPlay, TheBotPlaysAStockSongThrough) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  // Uses the assets of the build rather than the empty folder of the fixture, while the data
  // folder is still the test's own.
  const fs::path assets = fs::path(GLOAMREEL_BUILD_DIR) / "assets";
  std::ifstream cat(assets / "songs" / "catalogue.json");
  if (!cat) GTEST_SKIP() << "no stock content in this build";
  // The final `false` turns parse exceptions off: bad JSON gives a discarded value, which is
  // neither object nor array, and so ends in the skip below rather than in an error.
  const nlohmann::json doc = nlohmann::json::parse(cat, nullptr, false);
  // The rows may be the whole document or sit under "songs"; both forms are accepted.
  const nlohmann::json& rows = doc.is_object() ? doc["songs"] : doc;
  if (!rows.is_array() || rows.empty()) GTEST_SKIP() << "no stock content in this build";
  const std::string title = rows[0]["title"];
  const Result r = Run("--headless --autoplay '" + title + "' --difficulty easy --step-ms 20", assets.string());
  // A first song whose stage is missing from the build is a reason to skip, not a failure; any
  // other exit code but 0 fails on the next line.
  if (r.code == 1 && r.err.find("not in this build yet") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  // Unlike --play-chart, this prints no line per note, just the closing figures.
  ASSERT_EQ(lines.size(), 1u);
  for (const char* key : {"highestSickCombo", "currentSickCombo", "hitNotes", "totalNoteHits", "totalSickHits",
                          "currentScore", "missedHits"})
    EXPECT_TRUE(lines[0].contains(key)) << key;
  EXPECT_EQ(lines[0]["missedHits"], 0);
  // Without this, a run that met no notes at all would also pass with zero misses.
  EXPECT_GT(lines[0]["hitNotes"], 0);
  // A song played to its end does save statistics, in a folder named after the title.
  EXPECT_TRUE(fs::exists(dir_ / "data" / "songdata" / title / "stats.dat"));
}

TEST_F(CliPlay, AutoplayMatchesTitlesIgnoringCaseAndStopsAtTheScreenshotFrame) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  const fs::path assets = fs::path(GLOAMREEL_BUILD_DIR) / "assets";
  std::ifstream cat(assets / "songs" / "catalogue.json");
  if (!cat) GTEST_SKIP() << "no stock content in this build";
  const nlohmann::json doc = nlohmann::json::parse(cat, nullptr, false);
  const nlohmann::json& rows = doc.is_object() ? doc["songs"] : doc;
  if (!rows.is_array() || rows.empty()) GTEST_SKIP() << "no stock content in this build";
  std::string title = rows[0]["title"];
  // Changes ASCII letters only, where upper case lies 32 below lower case: 'c' is 99 and 'C' is
  // 67. The title no longer equals the catalogue's spelling, unless it had no lower-case letters.
  for (char& c : title) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);  // "CHALK MARKS"
  const std::string shot = (dir_ / "song.png").string();
  // 1000 frames of 20 ms: twenty seconds, well into the song and far from its end.
  const Result r = Run("--headless --autoplay '" + title + "' --step-ms 20 --frames 1000 --screenshot '" + shot + "'",
                       assets.string());
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GT(lines[0]["hitNotes"], 0) << "the figures of the song so far";
  // file_size throws when the file is missing, so this fails both for no screenshot and for one
  // too small to hold a picture.
  EXPECT_GT(fs::file_size(shot), 1000u);
  EXPECT_FALSE(fs::exists(dir_ / "data" / "songdata")) << "a song cut short saves no statistics";
}

}  // namespace
