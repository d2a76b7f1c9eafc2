// The notes sheet: note arrows, receptors in their three states, hold pieces and ends, and
// the splash of a "Sick" hit, for each of the four lanes.
#include <cmath>

#include "items.h"
#include "lanes.h"
#include "recipes.h"

namespace artgen {

namespace {

constexpr int kNote = 180;      // note canvas
constexpr int kReceptor = 210;  // receptor canvas (room for the hit glow)
constexpr int kSplash = 340;

void Centre(Canvas& c) { cairo_translate(c.cr(), c.width() / 2.0, c.height() / 2.0); }

void Glow(Cr cr, double r, const Color& c, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, r * 0.2, 0, 0, r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void DrawReceptor(Cr cr, int lane, double s, const Color& face, const Color& inner, double line) {
  PathLaneShape(cr, lane, s);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, line * 2);
  cairo_stroke_preserve(cr);
  Fill(cr, face);
  PathLaneShape(cr, lane, s * 0.62);
  Fill(cr, inner);
  // A thin light rim inside the outline keeps the empty receptor readable on dark stages.
  PathLaneShape(cr, lane, s * 0.86);
  Stroke(cr, kWhite.Alpha(0.35), 3);
}

void Receptors(Sheet& sheet, int lane) {
  Palette lanes = Art().Get("lanes");
  Color grey = lanes["receptor"];
  Color col = LaneColor(lane);
  std::string base = std::string("Receptor ") + kLaneNames[lane];

  sheet.Animation(base + " Normal", 24, false, kPivotCentre);
  {
    Canvas c(kReceptor, kReceptor);
    Centre(c);
    DrawReceptor(c.cr(), lane, 1.0, grey, grey.Darker(0.25), 7);
    sheet.Frame(c);
  }
  // Pressed on nothing: squashes in and takes a dim tint of the lane colour.
  sheet.Animation(base + " Pressed", 24, false, kPivotCentre);
  const double pressScale[4] = {0.92, 0.86, 0.87, 0.88};
  for (int f = 0; f < 4; ++f) {
    Canvas c(kReceptor, kReceptor);
    Centre(c);
    Color face = grey.Mix(col, 0.45 + 0.05 * f).Darker(0.1);
    DrawReceptor(c.cr(), lane, pressScale[f], face, face.Darker(0.3), 7);
    sheet.Frame(c);
  }
  // Pressed on a note: pops out bright with a glow, then settles.
  sheet.Animation(base + " Hit", 24, false, kPivotCentre);
  const double hitScale[4] = {1.14, 1.08, 1.03, 1.0};
  for (int f = 0; f < 4; ++f) {
    Canvas c(kReceptor, kReceptor);
    Centre(c);
    Glow(c.cr(), 104 - f * 6, col.Lighter(0.4), 0.8 - f * 0.12);
    Color body = f == 0 ? col.Lighter(0.55) : col.Lighter(0.25 - f * 0.06);
    DrawLaneSymbol(c.cr(), lane, hitScale[f], body, 7);
    if (f < 2) {
      PathLaneShape(c.cr(), lane, hitScale[f] * 0.97);
      Fill(c.cr(), kWhite.Alpha(f == 0 ? 0.45 : 0.18));
    }
    sheet.Frame(c);
  }
}

void Notes(Sheet& sheet, int lane) {
  sheet.Animation(std::string("Note ") + kLaneNames[lane], 24, false, kPivotCentre);
  Canvas c(kNote, kNote);
  Centre(c);
  DrawLaneSymbol(c.cr(), lane, 1.0, LaneColor(lane), 7);
  sheet.Frame(c);
}

// Hold pieces are tiled vertically (the game stretches them), so they have no top or bottom edge.
void Holds(Sheet& sheet, int lane) {
  constexpr int kW = 56, kH = 64, kBar = 40;
  Color col = LaneColor(lane);
  for (int end = 0; end < 2; ++end) {
    sheet.Animation(std::string(end ? "Hold End " : "Hold ") + kLaneNames[lane], 24, false, kPivotCentre);
    Canvas c(kW, kH);
    Cr cr = c.cr();
    double x0 = (kW - kBar) / 2.0;
    cairo_new_path(cr);
    if (end) {
      // Rounded tail at the bottom.
      cairo_move_to(cr, x0, -10);
      cairo_line_to(cr, x0, kH - 6 - kBar / 2.0);
      cairo_arc_negative(cr, kW / 2.0, kH - 6 - kBar / 2.0, kBar / 2.0, kPi, 0);
      cairo_line_to(cr, x0 + kBar, -10);
      cairo_close_path(cr);
    } else {
      cairo_rectangle(cr, x0, -10, kBar, kH + 20);
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x0 + kBar, 0);
    Color a = col.Darker(0.05), b = col.Lighter(0.45);
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.45, b.r, b.g, b.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, a.r, a.g, a.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // A light centre groove.
    cairo_move_to(cr, kW / 2.0, -10);
    cairo_line_to(cr, kW / 2.0, end ? kH - 6 - kBar / 2.0 : kH + 10);
    Stroke(cr, kWhite.Alpha(0.35), 5);
    sheet.Frame(c);
  }
}

void Splash(Sheet& sheet, int lane) {
  Color col = LaneColor(lane);
  sheet.Animation(std::string("Splash ") + kLaneNames[lane], 24, false, kPivotCentre);
  constexpr int kFrames = 8;
  for (int f = 0; f < kFrames; ++f) {
    Canvas c(kSplash, kSplash);
    Centre(c);
    Cr cr = c.cr();
    double t = (f + 1.0) / kFrames;  // 0..1
    double fade = 1.0 - std::pow(t, 1.6);
    // Expanding ring.
    cairo_arc(cr, 0, 0, 60 + 95 * std::sqrt(t), 0, 2 * kPi);
    SetColor(cr, col.Lighter(0.35).Alpha(fade));
    cairo_set_line_width(cr, 18 * (1 - t) + 3);
    cairo_stroke(cr);
    // Petals and sparks flying outward; each lane turns its burst a little differently.
    for (int k = 0; k < 8; ++k) {
      double ang = Deg(k * 45 + lane * 11 + t * 20);
      double dist = 40 + 110 * std::sqrt(t) + (k % 2) * 16;
      P p = Polar(ang, dist);
      double size = (k % 2 ? 16 : 24) * (1.1 - t);
      cairo_save(cr);
      cairo_translate(cr, p.x, p.y);
      cairo_rotate(cr, ang + kPi / 2);
      if (k % 2) {
        PathStar(cr, {0, 0}, size, size * 0.42, 4, 0);
      } else {
        PathEllipse(cr, 0, 0, size * 0.55, size * 1.3);
      }
      SetColor(cr, kInk.Alpha(fade));
      cairo_set_line_width(cr, 5);
      cairo_stroke_preserve(cr);
      Fill(cr, (k % 2 ? kWhite : col.Lighter(0.2)).Alpha(fade));
      cairo_restore(cr);
    }
    // The lane's symbol flashing out.
    if (f < 4) {
      cairo_save(cr);
      PathLaneShape(cr, lane, 1.05 + t * 0.9);
      SetColor(cr, kWhite.Alpha(0.55 * (1 - t * 2)));
      cairo_set_line_width(cr, 8);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    sheet.Frame(c);
  }
}

void DrawNotes(Sheet& sheet) {
  sheet.SetQuantize(false);  // soft glows and gradients: keep every colour
  for (int lane = 0; lane < 4; ++lane) {
    Notes(sheet, lane);
    Receptors(sheet, lane);
    Holds(sheet, lane);
    Splash(sheet, lane);
  }
}

}  // namespace

Item NotesItem() { return {"notes", {"lanes"}, 1.0, DrawNotes}; }

}  // namespace artgen
