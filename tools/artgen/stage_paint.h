#pragma once
// Per-stage painters and the layer helpers they share. Every stage has a "<Stage> Back"
// (1600 x 900: sky and far scenery), a "<Stage> Floor" (1600 x 300: where the cast stands) and
// 1 to 3 props that react to the beat (6 frames, strongest on the beat, pivot at the bottom).
#include <functional>
#include <string>

#include "recipes.h"
#include "scenery.h"
#include "sheet.h"

namespace artgen {

constexpr int kBackW = 1600, kBackH = 900, kFloorH = 300;
// The Floor's top edge belongs at this height of the Back.
constexpr int kFloorTop = 660;

void StageLayer(Sheet& sheet, const std::string& name, int w, int h, const std::function<void(Cr)>& paint);
// `paint` draws with the origin at the middle of the bottom edge; b is the beat (1 on the beat).
// `place` is where the prop's pivot is meant to sit, in Back pixels (top-left origin).
void StageProp(Sheet& sheet, const std::string& name, int w, int h, P place,
               const std::function<void(Cr, double)>& paint);

// A soft radial glow of `col` around c, fading out at radius r.
void Glow(Cr cr, P c, double r, const Color& col, double alpha);

void PaintRehearsal(Sheet&, const Palette&, const std::string&);
void PaintBackyard(Sheet&, const Palette&, const std::string&);
void PaintLanternHall(Sheet&, const Palette&, const std::string&);
void PaintRooftop(Sheet&, const Palette&, const std::string&);
void PaintBoardwalk(Sheet&, const Palette&, const std::string&);
void PaintArcade(Sheet&, const Palette&, const std::string&);
void PaintGreenhouse(Sheet&, const Palette&, const std::string&);
void PaintLighthouse(Sheet&, const Palette&, const std::string&);
void PaintSnowfield(Sheet&, const Palette&, const std::string&);
void PaintFoundry(Sheet&, const Palette&, const std::string&);
void PaintObservatory(Sheet&, const Palette&, const std::string&);

}  // namespace artgen
