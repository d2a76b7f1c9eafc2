#pragma once
// The pictures and animator controllers of the play scene: note arrows, hold pieces, receptors
// and splashes for the four lanes, the screen fade. They come from the content build's notes
// sheet ("sprites/notes.xml" under the asset root); without it (tests, a build without content)
// plain coloured shapes stand in, and one line in the log says so.
#include <array>
#include <memory>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/render/sprite.h"
#include "engine/base/math.h"

namespace Gloamreel {

struct PlaySceneArt {
  bool fromSheet = false;
  std::array<std::shared_ptr<engine::Sprite>, 4> note;      // centre pivot
  std::array<std::shared_ptr<engine::Sprite>, 4> hold;      // bottom pivot, tiles vertically
  std::array<std::shared_ptr<engine::Sprite>, 4> holdEnd;   // bottom pivot: a length of bar ending in the tail
  std::array<std::shared_ptr<engine::Sprite>, 4> receptor;  // the "Normal" look
  std::array<std::shared_ptr<engine::RuntimeAnimatorController>, 4> receptorController;  // "Normal", "Pressed", "Hit"
  std::array<std::shared_ptr<engine::RuntimeAnimatorController>, 4> splashController;    // bool "Hit": a flip plays it
  std::shared_ptr<engine::RuntimeAnimatorController> fadeController;  // trigger "Change": fade to black in 1.2 s
  std::shared_ptr<engine::Sprite> iconPlayer, iconPlayerLosing, iconOpponent, iconOpponentLosing;
  // The HUD's pictures from the content's "sprites/hud.xml" (null without it: plain colours).
  std::shared_ptr<engine::Sprite> healthBack, healthPlayer, healthOpponent, timeBack, timeFill, botPlay;
  std::array<engine::Color, 4> laneColor;

  // Loaded once per asset root and shared by every play scene; cut again when the engine's
  // SheetCache has let one of its sheets go.
  static const PlaySceneArt& Get();
  static void ResetCache();
};

// An animator controller from the play scene's own JSON; a fault in it is logged ("Play scene
// controller" and the name) and gives null, so the scene is still built.
std::shared_ptr<engine::RuntimeAnimatorController> PlaySceneController(const std::string& json,
                                                                       const std::string& name);

// World units a hold piece spans per unit of its stretch: pieces of this height, stretched as
// generation stretches them, exactly join up.
inline constexpr float kHoldPieceHeight = 0.22f;

}  // namespace Gloamreel
