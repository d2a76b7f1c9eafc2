// The command-line tools print what files from anywhere hold (chart names, song titles, file
// names) with control characters escaped: a chart cannot retitle the terminal, clear it or
// move its cursor.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/run_command.h"

namespace fs = std::filesystem;

namespace {

// Joining both streams lets one call of ExpectNoControls cover everything a terminal would
// receive.
struct Outcome {
  int code = -1;
  std::string out;  // standard output and error together
};

// SetUp skips the test body when there is no executable. TearDown still runs then, with dir_
// empty, and its remove_all takes an error_code so that nothing is thrown.
class PrintedText : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Exe())) GTEST_SKIP() << "gloamreel executable not built";
    // The process id keeps test programs running side by side apart. Tests within one process get
    // the same name again, so each relies on TearDown having removed the folder before it.
    dir_ = fs::temp_directory_path() / ("gloamreel-printable-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "assets" / "songs");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::string Exe() { return std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel"; }
  Outcome Game(const std::string& args) {
    const std::string cmd = "GLOAMREEL_ASSET_DIR='" + (dir_ / "assets").string() + "' '" + Exe() + "' --data-dir '" +
                            (dir_ / "data").string() + "' " + args + " 2>&1";
    const app_test::CommandResult run = app_test::RunCommand(cmd);
    return {run.code, run.out};
  }
  // No byte a terminal acts on: C0 controls but the line feed, DEL, and C1 controls in UTF-8.
  static void ExpectNoControls(const std::string& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      // Where plain char is signed, every byte from 0x80 up would be negative and count as below
      // 0x20, so ordinary UTF-8 text would be refused.
      const unsigned char c = static_cast<unsigned char>(out[i]);
      ASSERT_FALSE((c < 0x20 && c != '\n') || c == 0x7F) << "byte " << int(c) << " at " << i << " of\n" << out;
      // In UTF-8, U+0080 to U+009F are the byte 0xC2 followed by 0x80 to 0x9F. U+009B is C2 9B and
      // is caught, while the no-break space, C2 A0, passes.
      if (c == 0xC2 && i + 1 < out.size()) {
        const unsigned char d = static_cast<unsigned char>(out[i + 1]);
        ASSERT_FALSE(d >= 0x80 && d <= 0x9F) << "C1 control at " << i << " of\n" << out;
      }
    }
  }
  fs::path dir_;
};

TEST_F(PrintedText, ChartCheckEscapesTheChartsStrings) {
  const fs::path chart = dir_ / "chart.json";
  std::ofstream(chart) << R"({"song":{"player2":"dad\u001b]0;owned\u0007","player1":"bf\u009b2J",)"
                       << R"("song":"line\nbreak\u007f","bpm":120,"notes":[]}})";
  const Outcome r = Game("chart check '" + chart.string() + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  ExpectNoControls(r.out);
  EXPECT_NE(r.out.find(R"(song "line\nbreak\x7F", player one "bf\u009B2J", player two "dad\x1B]0;owned\x07")"),
            std::string::npos)
      << r.out;
}

TEST_F(PrintedText, ChartErrorsAndFileNamesAreEscaped) {
  // This is an ordinary literal, so the file name holds a real ESC byte. The hex escape ends at
  // "[", which is not a hex digit.
  const fs::path chart = dir_ / "bad\x1b[2Jname.json";
  std::ofstream(chart) << "{\"song\":";
  const Outcome r = Game("chart check '" + chart.string() + "'");
  EXPECT_EQ(r.code, 1);
  ExpectNoControls(r.out);
  EXPECT_NE(r.out.find("bad\\x1B[2Jname.json"), std::string::npos) << r.out;

  // This file is never created, so the name reaches the output through the message about a missing
  // file.
  const Outcome s = Game("stats show '" + (dir_ / "gone\x1b]0;x\x07.dat").string() + "'");
  EXPECT_EQ(s.code, 1);
  ExpectNoControls(s.out);
  EXPECT_NE(s.out.find("gone\\x1B]0;x\\x07.dat"), std::string::npos) << s.out;
}

TEST_F(PrintedText, SongsEscapesTitlesAndStaysJson) {
  // The literal is split because a hex escape takes every hex digit that follows: "\x9b1m" would
  // read the 1 as part of the number.
  const std::string title = "Night\x7f\xc2\x9b" "1m\x1b";
  nlohmann::json doc = {{"songs", {{{"title", title}, {"stage", 0}, {"track", 0}, {"week", 0}, {"bpm", 100},
                                    {"seconds", 60}, {"player2", "dad"}, {"folder", "night"}}}}};
  // dump() escapes ESC but by default writes DEL and U+009B as raw bytes, so the catalogue really
  // holds them and the command has to escape them itself.
  std::ofstream(dir_ / "assets" / "songs" / "catalogue.json") << doc.dump();
  const Outcome r = Game("songs");
  ASSERT_EQ(r.code, 0) << r.out;
  ExpectNoControls(r.out);
  EXPECT_EQ(nlohmann::json::parse(r.out)["title"], title) << "the same title, escaped";
}

TEST_F(PrintedText, ModsEscapesTitlesFolderNamesAndReasonsAndStaysJson) {
  // A mod that loads, with a title a terminal would act on, and a broken one whose folder name
  // reaches the printed reason through its path.
  const std::string title = "Night\x7f\xc2\x9b" "1m\x1b]0;x\x07";
  // Split for the same reason: the 2 after \x9b is a hex digit.
  const std::string broken = "Spoilt\xc2\x9b" "2J";
  fs::create_directories(dir_ / "data" / "Mods" / "Fine");
  fs::create_directories(dir_ / "data" / "Mods" / broken);
  std::ofstream(dir_ / "data" / "Mods" / "Fine" / "meta.json") << nlohmann::json({{"title", title}}).dump();
  std::ofstream(dir_ / "data" / "Mods" / broken / "meta.json") << "{\"title\": ";
  const Outcome r = Game("mods");
  ASSERT_EQ(r.code, 0) << r.out;
  ExpectNoControls(r.out);
  std::vector<nlohmann::json> lines;
  std::istringstream in(r.out);
  // Standard error is mixed into the output, so lines that do not open a JSON object are passed
  // over.
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0]["title"], title) << "the same title, escaped";
  // Parsing undoes the escapes, so the folder compares equal to its raw name; the working mod is
  // expected first and the broken one second.
  EXPECT_EQ(lines[1]["folder"], broken);
  ASSERT_EQ(lines[1]["skipped"].size(), 1u);
  EXPECT_NE(lines[1]["skipped"][0]["reason"].get<std::string>().find(broken + "/meta.json"), std::string::npos);
}

// The title has to be absent from the empty stock catalogue, so that the search goes on to the
// mods and meets the broken one.
TEST_F(PrintedText, LogLinesOnTheTerminalAndInTheLogFileAreEscaped) {
  // A broken mod's folder name reaches the log when --autoplay looks for a mod song.
  nlohmann::json doc = {{"songs", nlohmann::json::array()}};
  std::ofstream(dir_ / "assets" / "songs" / "catalogue.json") << doc.dump();
  const std::string broken = "Spoilt\x1b]0;x\x07\xc2\x9b" "2J";
  fs::create_directories(dir_ / "data" / "Mods" / broken);
  std::ofstream(dir_ / "data" / "Mods" / broken / "meta.json") << "{\"title\": ";
  const Outcome r = Game("--headless --autoplay 'No Such Song'");
  EXPECT_EQ(r.code, 1) << r.out;
  ExpectNoControls(r.out);
  EXPECT_NE(r.out.find("Mod \"Spoilt\\x1B]0;x\\x07\\u009B2J\" (in "), std::string::npos) << r.out;
  // The file is checked separately from the terminal output, because showing a log later would
  // send any raw control characters in it to a terminal.
  std::ifstream in(dir_ / "data" / "log.txt", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  ExpectNoControls(log);
  EXPECT_NE(log.find("[error] Mod \"Spoilt\\x1B]0;x\\x07\\u009B2J\""), std::string::npos) << log;
}

}  // namespace
