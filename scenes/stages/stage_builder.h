#pragma once
// Builds a stock stage scene from its row of the stage table: the background and floor from the
// stage sheet, the props that bop on the beat, the player character, the girlfriend and the
// opponent with their animation components, the camera anchors, and the StageSettings that hands
// the stage's songs (charts, audio, cutscenes) and built-in opponents to the play scene.
//
// Layout, for the play scene's 19.2 x 10.8-unit view (camera at y = 0, receptor rows at the
// top): the stage art is drawn for a 1600 x 900-pixel view and is scaled by kStageScale so that
// it still covers the view while the camera glides between the anchors (x = +-kAnchorX).
#include <string>

#include "core/song_catalogue.h"
#include "engine/scene/scene.h"
#include "scenes/stages/stage_table.h"

namespace Gloamreel {

inline constexpr float kStageScale = 1.28f;      // stage pixels -> world units x 100
inline constexpr float kCharacterScale = 1.05f;  // the characters' sheets
inline constexpr float kAnchorX = 0.5f;          // where the camera looks for each singer

// Sorting orders of the stage's layers (the play scene draws its notes from 100 up).
namespace stage_order {
inline constexpr int kBack = -100, kFloor = -95, kPropBehind = -80, kGf = -40, kOpponent = -30, kBf = -20,
                     kPropFront = -10;
}

// World position of a point given in the stage art's pixels (x right, y down from the top of the
// Back frame), at depth 0.
engine::Vector3 StagePoint(float px, float py);

class StageSettings;

// One song a stage holds in place of its stock songs, as track 0: a mod's song.
struct StageSong {
  std::string title;
  SongFiles files;
};

// Where a stage's cast stands (the points under their feet, in world units), in which order
// they are drawn, and where the camera anchors are.
struct CastPlaces {
  engine::Vector3 gf, opponent, bf;
  int gfOrder = stage_order::kGf, opponentOrder = stage_order::kOpponent, bfOrder = stage_order::kBf;
  engine::Vector3 playerCam{kAnchorX, 0, -10}, enemyCam{-kAnchorX, 0, -10};
};

// Builds `stage` into the scene being built; with `song`, the stage holds that one song
// instead of its own (the stage's characters stay).
void BuildStockStage(const StageDescription& stage, const StageSong* song = nullptr);

// A plain stage of the stock cast alone, for a mod's custom stage to be built on: the
// girlfriend, "dad" as the opponent and the player character at `places`, the camera anchors,
// and a StageSettings whose only built-in opponent is "dad", holding `song` as track 0.
StageSettings* BuildBaseStage(const CastPlaces& places, const StageSong& song);

// A stage's own sheets and controllers go with it; the sheets every stage shares (the stock
// cast's, the icons) are kept between songs in the engine's SheetCache. This lets those go too.
void ReleaseStockStageCache();

// Registers the eleven stock stage scenes by name (build index -1).
void RegisterStockStages();

}  // namespace Gloamreel
