#pragma once
// Parsing and dispatch of the gloamreel command line.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace gloamreel_app {

struct Options {
  bool headless = false;
  std::string dataDir;
  std::string scene;          // name or build index; "" = the menu scene
  long frames = -1;           // stop after this many frames; -1 = until quit
  std::string screenshot;
  std::string inputs;         // timeline file "<ms> down|up <keycode>"
  double stepMs = 0;          // headless frame step; 0 = 1000/60
  // Headless play (app/cli_play): a stock song by the bot, or a chart file on the test stage.
  std::string autoplay;       // title
  std::string difficulty;     // easy, normal, hard
  bool demo = false;          // the bot plays every song started in this run
  std::string playChart;      // chart file
  std::string inst, voices;   // audio files for --play-chart
  std::string recordAudio;    // a WAV file of everything the mixer plays
  bool verbose = false;       // every log line on the console, not only warnings and errors
  bool help = false;          // --help or -h: print the usage and exit
};

// Throws std::invalid_argument with a message for the user on a bad command line.
Options ParseOptions(const std::vector<std::string>& args);
int Run(const std::vector<std::string>& args);
int RunSettingsCommand(const std::vector<std::string>& args);
// The usage text, on standard output when asked for (--help), else on standard error.
void PrintUsage(std::FILE* to = stderr);

}  // namespace gloamreel_app
