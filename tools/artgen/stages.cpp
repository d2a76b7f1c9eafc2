/*
 * Maps a stage number to a painted sheet and supplies the helpers the painters build on.
 * StageItems makes one item per stage whose callback runs DrawStage; that looks up the name,
 * fetches the palette keyed "stage " plus the name and calls the painter at the same position.
 * Painters come back here through StageLayer for a single frame and StageProp for six. The name
 * list and the painter table match by position alone, so they must change together.
 */
#include "stages.h"

#include <functional>
#include <stdexcept>

#include "items.h"
#include "recipes.h"
#include "stage_paint.h"

namespace artgen {

const std::vector<std::string>& StageNames() {
  static const std::vector<std::string> names = {"Rehearsal", "Backyard",   "LanternHall", "Rooftop",
                                                 "Boardwalk", "Arcade",     "Greenhouse",  "Lighthouse",
                                                 "Snowfield", "Foundry",    "Observatory"};
  return names;
}

void Glow(Cr cr, P c, double r, const Color& col, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, r * 0.1, c.x, c.y, r);
  cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void StageLayer(Sheet& sheet, const std::string& name, int w, int h, const std::function<void(Cr)>& paint) {
  sheet.Animation(name, 24, false, kPivotCentre);
  sheet.Note("floorTop", kFloorTop);
  Canvas c(w, h);
  paint(c.cr());
  sheet.Frame(c);
}

void StageProp(Sheet& sheet, const std::string& name, int w, int h, P place,
               const std::function<void(Cr, double)>& paint) {
  sheet.Animation(name, 24, false, kPivotFeet);
  sheet.Note("place", {place.x, place.y});
  // Six frames at 24 per second last a quarter of a second, with b falling from full to rest.
  static const double beat[6] = {1, 0.7, 0.45, 0.25, 0.1, 0};
  for (double b : beat) {
    Canvas c(w, h);
    cairo_translate(c.cr(), w / 2.0, h);
    paint(c.cr(), b);
    sheet.Frame(c);
  }
}

void DrawStage(Sheet& sheet, int index) {
  // at() throws on a bad index, negative ones included, before painters[index] is reached, which
  // has no check of its own.
  const std::string& name = StageNames().at(index);
  Palette pal = Art().Get("stage " + name);
  using Painter = void (*)(Sheet&, const Palette&, const std::string&);
  static const Painter painters[11] = {PaintRehearsal, PaintBackyard,   PaintLanternHall, PaintRooftop,
                                       PaintBoardwalk, PaintArcade,     PaintGreenhouse,  PaintLighthouse,
                                       PaintSnowfield, PaintFoundry,    PaintObservatory};
  painters[index](sheet, pal, name);
}

std::vector<Item> StageItems() {
  std::vector<Item> items;
  for (int i = 0; i < int(StageNames().size()); ++i) {
    const std::string& n = StageNames()[i];
    items.push_back({"stage_" + n, {"stage " + n}, 1.5, [i](Sheet& s) { DrawStage(s, i); }});
  }
  return items;
}

}  // namespace artgen
