/*
 * Paints background pieces with cairo, each function working alone on the context it is given. The
 * random ones start their own Rng from the seed, so a picture depends on the exact order and
 * number of draws: one more draw inside a loop changes everything placed after it.
 */
#include "scenery.h"

#include <cmath>

namespace artgen {

void Bands(Cr cr, double x, double y, double w, double h, const Color& top, const Color& bottom, int steps) {
  for (int i = 0; i < steps; ++i) {
    double y0 = y + h * i / steps, y1 = y + h * (i + 1) / steps;
    // Rounding outwards plus one extra unit makes each band run under the next, which hides seams.
    // With y 0, h 100 and 3 steps, the first covers 0 to 35 and the second starts at 33.
    cairo_rectangle(cr, x, std::floor(y0), w, std::ceil(y1) - std::floor(y0) + 1);
    Fill(cr, top.Mix(bottom, steps > 1 ? double(i) / (steps - 1) : 0));
  }
}

void Stars(Cr cr, double w, double h, int count, std::uint32_t seed, const Color& c) {
  Rng r(seed);
  for (int i = 0; i < count; ++i) {
    P p{r.Range(0, w), r.Range(0, h)};
    double s = r.Range(1.5, 4.5);
    // s is uniform over 1.5 to 4.5, so about 23 percent become four-pointed stars and the rest
    // dots.
    if (s > 3.8) {
      PathStar(cr, p, s * 2.2, s * 0.7, 4, 0);
    } else {
      cairo_arc(cr, p.x, p.y, s * 0.6, 0, 2 * kPi);
    }
    Fill(cr, c.Alpha(c.a * r.Range(0.5, 1)));
  }
}

void Cloud(Cr cr, P at, double s, const Color& c, double line) {
  const double bumps[5][3] = {{-60, 0, 34}, {-22, -22, 44}, {24, -16, 38}, {58, 4, 28}, {0, 8, 36}};
  // The ink pass draws every part larger by half the line, then the colour pass covers the inside,
  // so overlapping bumps show no inner outlines. Without a line only the colour pass runs.
  for (int pass = line > 0 ? 0 : 1; pass < 2; ++pass) {
    for (auto& b : bumps) cairo_arc(cr, at.x + b[0] * s, at.y + b[1] * s, b[2] * s + (pass ? 0 : line / 2), 0, 2 * kPi),
        cairo_new_sub_path(cr);
    cairo_rectangle(cr, at.x - 60 * s, at.y, 120 * s, 30 * s + (pass ? 0 : line / 2));
    Fill(cr, pass ? c : kInk);
  }
}

void Skyline(Cr cr, double x0, double x1, double y, double hmin, double hmax, std::uint32_t seed, const Color& c,
             const Color& windows, double line) {
  Rng r(seed);
  double x = x0;
  while (x < x1) {
    double w = r.Range(60, 140), h = r.Range(hmin, hmax);
    PathRoundPolygon(cr, {{x, y}, {x, y - h}, {x + w, y - h}, {x + w, y}}, 4);
    Ink(cr, c, line);
    if (r.Next() < 0.4) {  // a roof detail
      cairo_rectangle(cr, x + w * 0.3, y - h - 18, 8, 18);
      Fill(cr, c.Darker(0.2));
    }
    for (double wy = y - h + 16; wy < y - 20; wy += 26)
      for (double wx = x + 12; wx < x + w - 16; wx += 22)
        if (r.Next() < 0.45) {
          cairo_rectangle(cr, wx, wy, 10, 13);
          Fill(cr, windows);
        }
    // Neighbours may overlap by 6 or leave a gap of up to 10. The width is at least 60, so x
    // always advances; the last block may pass x1.
    x += w + r.Range(-6, 10);
  }
}

void Beam(Cr cr, P top, double angle, double length, double w0, double w1, const Color& c) {
  cairo_save(cr);
  cairo_translate(cr, top.x, top.y);
  cairo_rotate(cr, angle);
  PathPolygon(cr, {{-w0 / 2, 0}, {w0 / 2, 0}, {w1 / 2, length}, {-w1 / 2, length}});
  Fill(cr, c);
  cairo_restore(cr);
}

void MusicNote(Cr cr, P at, double s, const Color& c, double angle) {
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, s, s);
  for (int pass = 0; pass < 2; ++pass) {
    double g = pass ? 0 : 3;
    PathEllipse(cr, 0, 0, 13 + g, 10 + g, -0.4);
    cairo_rectangle(cr, 8 - g, -52 - g, 6 + 2 * g, 52 + g);
    PathPolygon(cr, {{8 - g, -52 - g}, {34 + g, -40}, {34 + g, -28 + g}, {8, -38}});
    Fill(cr, pass ? c : kInk.Alpha(c.a));
  }
  cairo_restore(cr);
}

void Hills(Cr cr, double w, double y, double amp, std::uint32_t seed, const Color& c, double line) {
  Rng r(seed);
  std::vector<P> pts{{-40, y + 600}};
  for (double x = -40; x <= w + 40; x += w / 6) pts.push_back({x, y - r.Range(0, amp)});
  pts.push_back({w + 40, y + 600});
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  // The first and last points are the bottom corners and get straight lines. Between crests both
  // control points sit at the middle x, each at its own crest's height, so the slope is flat at
  // every crest and the curves join smoothly.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    P a = pts[i], b = pts[i + 1];
    if (i == 1) cairo_line_to(cr, a.x, a.y);
    if (i + 2 < pts.size()) cairo_curve_to(cr, (a.x + b.x) / 2, a.y, (a.x + b.x) / 2, b.y, b.x, b.y);
  }
  cairo_line_to(cr, pts.back().x, pts.back().y);
  cairo_close_path(cr);
  Ink(cr, c, line);
}

void Planks(Cr cr, double w, double y, double h, const Color& c, int planks, double line) {
  cairo_rectangle(cr, -10, y, w + 20, h + 10);
  Ink(cr, c, line);
  cairo_rectangle(cr, -10, y + line / 2, w + 20, 10);
  Fill(cr, c.Lighter(0.18));
  for (int i = 0; i <= planks; ++i) {
    double top = w * i / planks;
    // Spreads the planks from the centre: with w 1000, a plank starting at 0 ends at -400, while
    // one at 500 stays upright. planks must be at least 1 for the division above.
    double bottom = w / 2 + (top - w / 2) * 1.8;
    cairo_move_to(cr, top, y + 10);
    cairo_line_to(cr, bottom, y + h + 10);
  }
  Stroke(cr, c.Darker(0.22), 3);
  for (int i = 1; i < 4; ++i) {
    // Squared steps put the cross lines at 1/16, 4/16 and 9/16 of h, so the gaps widen towards the
    // viewer.
    double yy = y + h * (i * i) / 16.0 + 10;
    cairo_move_to(cr, -10, yy);
    cairo_line_to(cr, w + 10, yy);
  }
  Stroke(cr, c.Darker(0.15), 2);
}

}  // namespace artgen
