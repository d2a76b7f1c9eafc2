#include "lanes.h"

#include "recipes.h"

namespace artgen {

void PathLaneShape(Cr cr, int lane, double s) {
  auto pt = [s](double x, double y) { return P{x * s, y * s}; };
  switch (lane) {
    case 0:  // arrow with a shaft, pointing left
      PathPolygon(cr, {pt(-72, 0), pt(-8, -62), pt(-8, -26), pt(66, -26), pt(66, 26), pt(-8, 26), pt(-8, 62)});
      break;
    case 1: {  // drop, tip pointing down
      cairo_new_sub_path(cr);
      double r = 52 * s, cy = -16 * s;
      cairo_move_to(cr, 0, 74 * s);
      cairo_curve_to(cr, -24 * s, 48 * s, -r, 28 * s, -r, cy);
      cairo_arc(cr, 0, cy, r, kPi, 2 * kPi);
      cairo_curve_to(cr, r, 28 * s, 24 * s, 48 * s, 0, 74 * s);
      cairo_close_path(cr);
      break;
    }
    case 2:  // notched delta, pointing up
      PathPolygon(cr, {pt(0, -74), pt(70, 52), pt(0, 24), pt(-70, 52)});
      break;
    default:  // tag, pointing right
      PathPolygon(cr, {pt(-64, -50), pt(18, -50), pt(72, 0), pt(18, 50), pt(-64, 50)});
      break;
  }
}

Color LaneColor(int lane) {
  static const char* keys[4] = {"left", "down", "up", "right"};
  return Art().Get("lanes")[keys[lane & 3]];
}

void DrawLaneSymbol(Cr cr, int lane, double s, const Color& body, double line) {
  cairo_save(cr);
  // Ink body first (the fat outline), then the coloured face inside it.
  PathLaneShape(cr, lane, s);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, line * 2);
  cairo_stroke_preserve(cr);
  FillVertical(cr, body.Lighter(0.28), body.Darker(0.12), -75 * s, 75 * s);
  // Inner bevel: the same shape smaller and lighter.
  cairo_save(cr);
  cairo_translate(cr, 0, -3 * s);
  PathLaneShape(cr, lane, s * 0.58);
  FillVertical(cr, body.Lighter(0.55), body.Lighter(0.1), -45 * s, 45 * s);
  cairo_restore(cr);
  // Shine, kept inside the silhouette.
  PathLaneShape(cr, lane, s * 0.92);
  cairo_clip(cr);
  PathEllipse(cr, -16 * s, -28 * s, 14 * s, 7 * s, Deg(-25));
  Fill(cr, kWhite.Alpha(0.75));
  cairo_restore(cr);
}

}  // namespace artgen
