#pragma once
// The eleven stock stages as data: what each stage scene holds beyond what every stage has.
// The pictures come from the art build's stage sheet "sprites/stage_<scene>.xml" ("<scene> Back",
// "<scene> Floor", and a frame animation per prop, placed by the sheet's manifest entry); the
// songs and their cutscenes come from the song catalogue; the builder (stage_builder.h) turns a
// row into a scene.
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace Gloamreel {

struct PropDescription {
  const char* name;     // the prop's animation in the stage sheet, after the scene name ("Grill")
  int beatnumber;       // ReactOnBeat: bop on every n-th beat
  bool inFront = false; // drawn over the characters (weather, hanging lights)
};

struct StageDescription {
  int index;
  const char* scene;     // scene name, also GlobalDataSfutt::stages[index]
  const char* opponent;  // the stage's own opponent (sprite sheet and controller id)
  engine::Color clear;   // camera background of the stage shown on its own
  std::vector<PropDescription> props;
  // Where the three stand, in world x, and how far the girlfriend stands back (stage pixels).
  float opponentX = -5.8f, gfX = 0.f, bfX = 5.8f;
  float feetY = 785;     // stage pixels from the top of the Back frame: where feet touch the floor
};

// All eleven, in stage order.
const std::vector<StageDescription>& StageTable();
// The row of a scene name, or nullptr.
const StageDescription* FindStage(const std::string& scene);

std::string StageSheetFile(const StageDescription& stage);           // "sprites/stage_Backyard.xml"
std::string PropControllerFile(const StageDescription& stage, const PropDescription& prop);

// The animator controllers the stage scenes load, relative to the asset root.
std::vector<std::string> StockControllerFiles();

}  // namespace Gloamreel
