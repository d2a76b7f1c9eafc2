#pragma once
// Parsing and dispatch of the gloamreel command line.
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
};

// Throws std::invalid_argument with a message for the user on a bad command line.
Options ParseOptions(const std::vector<std::string>& args);
int Run(const std::vector<std::string>& args);
int RunSettingsCommand(const std::vector<std::string>& args);
void PrintUsage();

}  // namespace gloamreel_app
