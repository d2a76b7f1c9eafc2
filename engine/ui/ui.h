#pragma once
// The UI's per-frame work, started by UI::Init (enabling any Canvas calls it, so scenes need
// nothing else; calling it again is harmless).
//
// Each frame:
//  - Input stage: the event system turns the mouse and touches into pointer calls, against the
//    layout and rectangles that were last drawn.
//  - Animate stage (after Update and routines): layout groups lay out their children and
//    controls update their tints, so what is drawn and hit next shows this frame's changes.
//  - Drawing: one overlay of the renderer draws every canvas over the world.
#include "engine/render/draw_context.h"
#include "engine/base/math.h"

namespace engine {

class UI {
 public:
  static constexpr int kOverlayOrder = 100;

  static void Init();
  static void Shutdown();

  // Reference canvas <-> window pixels for the current window (or the input's screen size
  // when nothing draws, as in tests).
  static CanvasMapping canvasMapping();
  static Vector2 ScreenToCanvas(Vector2 windowPoint) { return canvasMapping().ToCanvas(windowPoint); }

  // Lays out every active layout group now (parents before children).
  static void LayoutAll();
  // Draws every canvas (the overlay calls this).
  static void DrawCanvases(DrawContext& dc);
};

}  // namespace engine
