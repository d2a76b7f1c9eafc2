/*
 * Holds the stock stages as constant rows and derives asset paths from the names in them. The
 * lookup and the path functions keep no state of their own, so renaming a scene, opponent or prop
 * in a row also changes the file names asked for.
 */
#include "scenes/stages/stage_table.h"

#include <cctype>

namespace Gloamreel {
namespace {

// The cast matters: tolower is undefined for negative values other than EOF, which a plain char
// can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0x2b2523 gives 43, 37 and 35, each
// over 255.
engine::Color Rgb(unsigned v) { return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, 1}; }

}  // namespace

const std::vector<StageDescription>& StageTable() {
  // Built on the first call and constant afterwards, so the pointers FindStage() returns into it
  // stay valid while the program runs. Each row's index equals its position, which must hold when
  // rows are added.
  static const std::vector<StageDescription> table = {
      {0, "Rehearsal", "coach", Rgb(0x2b2523), {{"Metronome", 1}, {"Lamp", 4}}},
      {1, "Backyard", "neighbor", Rgb(0x1e1840), {{"Grill", 4}, {"Lights", 2, true}}},
      {2, "LanternHall", "lanternkeeper", Rgb(0x3a1010), {{"Lantern", 2}, {"Drum", 1}}},
      {3, "Rooftop", "skater", Rgb(0x0d1030), {{"Sign", 2}, {"Fan", 1}}},
      {4, "Boardwalk", "sailor", Rgb(0x6ab0e0), {{"Gull", 4}, {"Wheel", 2}}},
      {5, "Arcade", "glitch", Rgb(0x080808), {{"Cabinet", 2}, {"Speaker", 1}}},
      {6, "Greenhouse", "gardener", Rgb(0x18361e), {{"Flower", 2}, {"Sprinkler", 4}}},
      {7, "Lighthouse", "keeper", Rgb(0x26303a), {{"Beam", 2}, {"Wave", 4}}},
      {8, "Snowfield", "yeti", Rgb(0x101a30), {{"Snowman", 4}, {"Snowfall", 1, true}}},
      {9, "Foundry", "smith", Rgb(0x1a0e08), {{"Furnace", 2}, {"Anvil", 1}}},
      {10, "Observatory", "astronomer", Rgb(0x140c2a), {{"Orrery", 2}, {"Telescope", 4}}},
  };
  return table;
}

const StageDescription* FindStage(const std::string& scene) {
  // The match is exact, case included: "Backyard" finds its row, "backyard" gives nullptr.
  for (const StageDescription& d : StageTable())
    if (scene == d.scene) return &d;
  return nullptr;
}

std::string StageSheetFile(const StageDescription& stage) {
  return "sprites/stage_" + std::string(stage.scene) + ".xml";
}

std::string PropControllerFile(const StageDescription& stage, const PropDescription& prop) {
  // Both names are lowered here, while StageSheetFile() keeps the scene's case: Backyard with
  // Grill gives "controllers/prop_backyard_grill.json".
  return "controllers/prop_" + Lower(stage.scene) + "_" + Lower(prop.name) + ".json";
}

std::vector<std::string> StockControllerFiles() {
  std::vector<std::string> files = {"controllers/bf.json", "controllers/gf.json", "controllers/dad.json"};
  for (const StageDescription& d : StageTable()) {
    files.push_back("controllers/" + std::string(d.opponent) + ".json");
    for (const PropDescription& p : d.props) files.push_back(PropControllerFile(d, p));
  }
  return files;
}

}  // namespace Gloamreel
