// The gloamreel executable's command line, run as a player would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/run_command.h"

namespace {
// Standard output and standard error share one string here, because RunGame sends the second into
// the first, so a test can search for a message without knowing which stream carried it.
struct Result {
  int code;
  std::string output;
};

// Puts `env` in front of the quoted executable path, so it can be a whole `env -u NAME` prefix,
// and hands `args` to the shell unquoted, so one string can hold several options. The data folder
// has a fixed name and is not emptied between calls: files left by one run are still there for the
// next.
Result RunGame(const std::string& args, const std::string& env = "") {
  const std::string exe = std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel";
  auto dir = std::filesystem::temp_directory_path() / "gloamreel-cli-test";
  std::filesystem::create_directories(dir);
  std::string cmd = env + " '" + exe + "' --data-dir '" + dir.string() + "' " + args + " 2>&1";
  const app_test::CommandResult run = app_test::RunCommand(cmd);
  return {run.code, run.out};
}

bool Built() { return std::filesystem::exists(std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel"); }
}  // namespace

TEST(CommandLine, WithoutADisplayItSaysSoUnlessHeadless) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  // SDL_VIDEODRIVER goes as well as the two display variables, since it could name an SDL driver
  // that works without a display.
  Result r = RunGame("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("needs a display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(CommandLine, BadArgumentsAreExplained) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  struct Case { const char* args; int code; const char* says; };
  // In this table 2 goes with a command line that is wrong in itself, and 1 with a well-formed one
  // that names a scene or file the run cannot find.
  const Case cases[] = {
      {"--headless --bogus", 2, "unknown option \"--bogus\""},
      {"--headless --frames", 2, "--frames needs a value"},
      {"--headless --frames ten", 2, "needs a whole number"},
      {"--headless --scene NoSuchScene --frames 1", 1, "there is no scene \"NoSuchScene\""},
      {"--headless --inputs /nonexistent/timeline.txt --frames 1", 1, "/nonexistent/timeline.txt"},
      {"frobnicate", 2, "unknown command \"frobnicate\""},
  };
  for (auto& c : cases) {
    Result r = RunGame(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(CommandLine, HelpPrintsTheUsageAndSucceeds) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  for (const char* flag : {"--help", "-h", "--headless -h"}) {
    // Standard output only: the usage is what was asked for, not an error.
    Result r = RunGame(std::string(flag) + " 2>/dev/null");
    EXPECT_EQ(r.code, 0) << flag;
    // rfind with position 0 can match only at the very start, so this demands that the output
    // begin with the usage line.
    EXPECT_EQ(r.output.rfind("usage: gloamreel", 0), 0u) << flag << "\n" << r.output;
    EXPECT_NE(r.output.find("--autoplay TITLE"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--verbose"), std::string::npos) << r.output;
  }
}

TEST(CommandLine, ThePlaySceneOnItsOwnHasNoSongToPlay) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  // The same scene is asked for by number and by name, and both must end in the same explanation.
  for (const char* scene : {"1", "Play"}) {
    Result r = RunGame(std::string("--headless --scene ") + scene + " --frames 5");
    EXPECT_EQ(r.code, 1) << scene;
    EXPECT_NE(r.output.find("there is no song to play"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("DefaultSusName"), std::string::npos) << r.output;
  }
}

TEST(CommandLine, TheConsoleShowsWarningsAndErrorsUnlessVerbose) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  auto dir = std::filesystem::temp_directory_path() / "gloamreel-cli-test";
  // The folder is shared with the other tests and with earlier runs, so an old log has to go first
  // or its lines could satisfy the last check.
  std::filesystem::remove(dir / "log.txt");
  // Loading the menu scene logs info lines.
  Result quiet = RunGame("--headless --frames 3");
  EXPECT_EQ(quiet.code, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("[info]"), std::string::npos) << quiet.output;
  Result loud = RunGame("--headless --frames 3 --verbose");
  EXPECT_NE(loud.output.find("[info] Loaded scene"), std::string::npos) << loud.output;
  // The log file has every line either way.
  std::ifstream log(dir / "log.txt");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("[info] Loaded scene"), std::string::npos);
}
