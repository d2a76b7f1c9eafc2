// Stages 8 to 10: the snowfield at night, the foundry and the observatory.
#include <cmath>

#include "stage_paint.h"

namespace artgen {

namespace {

// Paints three stage sets, each with a back layer, a floor layer and two props that react to a
// beat value b. The painters hand StageLayer or StageProp a callback holding the cairo drawing;
// prop callbacks also get b and turn it into squash, heat, drift or rotation. Shapes go from back
// to front, since later paint covers earlier paint. Props draw around a local origin at ground
// level, so higher points have more negative y. Scatter made here uses generators built with fixed
// seeds inside the callback, so each call starts its sequence afresh.
void Pine(Cr cr, double x, double y, double s, const Color& c, const Color& snow) {
  cairo_rectangle(cr, x - 10 * s, y - 30 * s, 20 * s, 30 * s);
  Ink(cr, Color::Hex(0x4a3328), 4);
  // Tiers are stacked from the bottom up, each 100 * s tall and 55 * s above the last, so the next
  // tier hides the tip below it. With s = 1 the first has half width 90 and runs from y - 20 to y
  // - 120; the second has 68 and runs from y - 75 to y - 175.
  for (int k = 0; k < 3; ++k) {
    double w = (90 - k * 22) * s, top = y - (80 + k * 55) * s - 40 * s;
    PathPolygon(cr, {{x - w, y - 20 * s - k * 55 * s}, {x, top}, {x + w, y - 20 * s - k * 55 * s}});
    Ink(cr, c, 5);
    PathPolygon(cr, {{x - w * 0.35, top + (w * 0.35) * 1.4}, {x, top}, {x + w * 0.35, top + (w * 0.35) * 1.4}});
    Fill(cr, snow);
  }
}

}  // namespace

// ---------------------------------------------------------------- 8 Snowfield
void PaintSnowfield(Sheet& sheet, const Palette& pal, const std::string& n) {
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, 640, pal["skyTop"], pal["skyBottom"], 9);
    Stars(cr, kBackW, 500, 160, 88, kWhite.Alpha(0.9));
    // Aurora ribbons.
    for (int k = 0; k < 3; ++k) {
      cairo_move_to(cr, -20, 200 + k * 40);
      cairo_curve_to(cr, 400, 80 + k * 50, 900, 320 - k * 30, 1620, 140 + k * 40);
      Stroke(cr, (k % 2 ? pal["aurora2"] : pal["aurora"]).Alpha(0.22), 60 - k * 12);
    }
    // Mountains with snowy caps.
    for (int k = 0; k < 4; ++k) {
      // Each base is 640 wide but the step is 480, so neighbours overlap by 160 and leave no gap.
      // For k = 1, x is 380 and h is 350, which puts the peak at (620, 290).
      double x = -100 + k * 480, h = 260 + (k % 2) * 90;
      PathPolygon(cr, {{x - 80, 640}, {x + 240, 640 - h}, {x + 560, 640}});
      Ink(cr, pal["mountain"], 6);
      PathPolygon(cr, {{x + 170, 640 - h + 70}, {x + 240, 640 - h}, {x + 312, 640 - h + 70}, {x + 270, 640 - h + 56},
                       {x + 240, 640 - h + 78}, {x + 205, 640 - h + 58}});
      Fill(cr, pal["snow"]);
    }
    Hills(cr, kBackW, 640, 50, 6, pal["snow"].Darker(0.12), 6);
    for (int k = 0; k < 9; ++k) Pine(cr, 60 + k * 190.0, 690 + (k % 2) * 20, 0.9 + (k % 3) * 0.15, pal["pine"], pal["snow"]);
    // Painted after the pines, so the trees standing at y = 710 sink 10 units into the near snow.
    // The extra 10 at each side pushes the vertical outlines off the layer.
    cairo_rectangle(cr, -10, 700, kBackW + 20, 220);
    Ink(cr, pal["snow"].Darker(0.08), 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    cairo_rectangle(cr, -10, 4, kBackW + 20, kFloorH + 10);
    Ink(cr, pal["snow"], 6);
    Bands(cr, 0, 8, kBackW, kFloorH, pal["snow"], pal["snow"].Darker(0.2), 4);
    // Both loops below share this generator, so another count or an added draw in the first loop
    // also moves the white dots of the second.
    Rng r(12);
    for (int k = 0; k < 14; ++k) {
      double x = r.Range(0, kBackW), y = r.Range(40, 260);
      PathEllipse(cr, x, y, r.Range(40, 90), 10);
      Fill(cr, pal["skyBottom"].Alpha(0.18));
    }
    for (int k = 0; k < 40; ++k) {
      cairo_arc(cr, r.Range(0, kBackW), r.Range(10, 290), r.Range(2, 4), 0, 2 * kPi);
      Fill(cr, kWhite);
    }
  });
  StageProp(sheet, n + " Snowman", 260, 380, {1420, 730}, [&](Cr cr, double b) {
    // The body squashes about the origin, so the feet stay planted while the top drops. At b = 1
    // the height factor is 0.94 and the width factor 1.05; at b = 0 both are 1.
    double sq = 1 - 0.06 * b;
    cairo_save(cr);
    cairo_scale(cr, 1 + 0.05 * b, sq);
    cairo_arc(cr, 0, -80, 82, 0, 2 * kPi);
    Ink(cr, kWhite);
    cairo_arc(cr, 0, -200, 60, 0, 2 * kPi);
    Ink(cr, kWhite);
    cairo_arc(cr, 0, -298, 46, 0, 2 * kPi);
    Ink(cr, kWhite);
    PathRoundRect(cr, -40, -318, 80, 14, 5);
    Ink(cr, pal["scarf"], 4);
    cairo_restore(cr);
    // The head centre is worked out by hand because the scale has just been dropped: at b = 1 it
    // moves from -298 to about -280. Face and hat hang from this value, so they follow the squash
    // without being distorted by it.
    double top = -298 * sq;
    PathPolygon(cr, {{6, top + 4}, {60, top + 10}, {6, top + 14}});
    Ink(cr, Color::Hex(0xff8a2a), 3);
    for (int e = -1; e <= 1; e += 2) {
      cairo_arc(cr, e * 16 - 4, top - 10, 5, 0, 2 * kPi);
      Fill(cr, kInk);
    }
    cairo_arc(cr, 0, top + 14, 20, 0.2 * kPi, 0.8 * kPi);
    Stroke(cr, kInk, 4);
    PathRoundRect(cr, -36, top - 90 - 14 * b, 72, 60, 6);
    Ink(cr, kInk.Lighter(0.1), 4);
    PathRoundRect(cr, -52, top - 36 - 14 * b, 104, 14, 5);
    Ink(cr, kInk.Lighter(0.1), 4);
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, s * 50, -200 * sq);
      cairo_line_to(cr, s * (110 + 10 * b), -250 * sq - 30 * b);
    }
    Stroke(cr, Color::Hex(0x6a4a30), 7);
  });
  StageProp(sheet, n + " Snowfall", 1600, 900, {800, 900}, [&](Cr cr, double b) {
    // Flakes that drift down a little each beat.
    Rng r(61);
    for (int k = 0; k < 90; ++k) {
      // The random part is the same for each pose, and b alone shifts the field: 0 at b = 1 and 30
      // units down at b = 0. A draw added to this loop would scatter the flakes anew.
      double x = r.Range(-800, 800), y = -r.Range(0, 900) + (1 - b) * 30;
      double s = r.Range(3, 7);
      cairo_arc(cr, x, y, s, 0, 2 * kPi);
      Fill(cr, kWhite.Alpha(0.85));
    }
  });
}

// ---------------------------------------------------------------- 9 Foundry
void PaintFoundry(Sheet& sheet, const Palette& pal, const std::string& n) {
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, kBackH, pal["wallTop"], pal["wallBottom"], 7);
    // Riveted iron panels.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 6; ++c) {
        double x = c * 270.0 + 10, y = 60 + r * 200.0;
        PathRoundRect(cr, x, y, 250, 180, 10);
        Ink(cr, pal["iron"], 6);
        for (int k = 0; k < 4; ++k) {
          cairo_arc(cr, x + 16 + (k % 2) * 218, y + 16 + (k / 2) * 148, 6, 0, 2 * kPi);
          Fill(cr, pal["iron"].Lighter(0.25));
        }
      }
    // Molten glow from the pit and the crucible on chains.
    Glow(cr, {800, 760}, 700, pal["molten"], 0.35);
    for (double x : {720.0, 880.0}) {
      for (int k = 0; k < 8; ++k) {
        PathEllipse(cr, x, 20 + k * 34, 9, 16);
        Stroke(cr, kInk, 8);
        PathEllipse(cr, x, 20 + k * 34, 9, 16);
        Stroke(cr, pal["iron"].Lighter(0.3), 4);
      }
    }
    PathPolygon(cr, {{680, 300}, {920, 300}, {880, 440}, {720, 440}});
    Ink(cr, pal["iron"].Darker(0.2), 7);
    PathEllipse(cr, 800, 300, 120, 24);
    Ink(cr, pal["molten"], 6);
    // Pipes.
    for (int k = 0; k < 3; ++k) {
      // The bends nest: a lower pipe turns down 40 units earlier, so the three never cross. Each
      // route is built twice, 30 wide in ink and then 20 wide in colour, which leaves a 5 unit
      // edge. The ends at y = 700 vanish behind the floor painted later.
      cairo_move_to(cr, -10, 150 + k * 40);
      cairo_line_to(cr, 300 - k * 40, 150 + k * 40);
      cairo_line_to(cr, 300 - k * 40, 700);
      Stroke(cr, kInk, 30);
      cairo_move_to(cr, -10, 150 + k * 40);
      cairo_line_to(cr, 300 - k * 40, 150 + k * 40);
      cairo_line_to(cr, 300 - k * 40, 700);
      Stroke(cr, pal["pipe"], 20);
    }
    // Hazard stripes along the wall's foot.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 640, kBackW, 50);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 640, kBackW, 50);
    Fill(cr, Color::Hex(0xffc21a));
    // Stripes are 30 wide on a pitch of 60 and lean 50 to the right over the 50 unit height. The
    // count starts below zero because k = -1 still reaches x = 20 at the top edge; the clip trims
    // whatever sticks out.
    for (int k = -2; k < 60; ++k) PathPolygon(cr, {{k * 60.0, 690}, {k * 60.0 + 30, 690}, {k * 60.0 + 80, 640}, {k * 60.0 + 50, 640}});
    Fill(cr, kInk);
    cairo_restore(cr);
    cairo_rectangle(cr, -10, 690, kBackW + 20, 240);
    Ink(cr, pal["floor"].Darker(0.2), 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    cairo_rectangle(cr, -10, 4, kBackW + 20, kFloorH + 10);
    Ink(cr, pal["floor"], 6);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 9; ++c) {
        double x = c * 190.0 - 30 + (r % 2) * 95, y = 14 + r * 95.0;
        PathRoundRect(cr, x, y, 180, 86, 6);
        Ink(cr, pal["floor"].Lighter(0.06), 4);
        for (int k = 0; k < 3; ++k) {
          cairo_move_to(cr, x + 30 + k * 50, y + 20);
          cairo_line_to(cr, x + 50 + k * 50, y + 66);
        }
        Stroke(cr, pal["floor"].Darker(0.25), 4);
      }
    PathEllipse(cr, 800, 60, 600, 40);
    Fill(cr, pal["molten"].Alpha(0.12));
  });
  StageProp(sheet, n + " Furnace", 420, 460, {1380, 730}, [&](Cr cr, double b) {
    PathRoundPolygon(cr, {{-180, 0}, {-180, -300}, {-120, -420}, {120, -420}, {180, -300}, {180, 0}}, 20);
    Ink(cr, pal["iron"].Darker(0.1));
    Glow(cr, {0, -170}, 240, pal["molten"], 0.3 + 0.5 * b);
    PathRoundRect(cr, -100, -260, 200, 170, 60);
    Ink(cr, pal["molten"].Mix(Color::Hex(0xfff0a0), 0.6 * b), 6);
    for (int k = 0; k < 3; ++k) {
      // Flames grow with b, and each is 10 taller than the one to its left. The last goes from 70
      // at b = 0 to 130 at b = 1, putting its tip at y = -230, still below the furnace mouth's top
      // edge at -260.
      double h = 50 + 60 * b + k * 10;
      cairo_new_sub_path(cr);
      cairo_move_to(cr, -60 + k * 60, -100);
      cairo_curve_to(cr, -90 + k * 60, -100 - h * 0.5, -40 + k * 60, -100 - h * 0.7, -55 + k * 60, -100 - h);
      cairo_curve_to(cr, -20 + k * 60, -100 - h * 0.6, -20 + k * 60, -120, -60 + k * 60, -100);
      Fill(cr, Color::Hex(0xffe27a, 0.9));
    }
    cairo_rectangle(cr, -190, -60, 380, 24);
    Ink(cr, pal["iron"].Lighter(0.2), 5);
  });
  StageProp(sheet, n + " Anvil", 360, 320, {220, 730}, [&](Cr cr, double b) {
    PathRoundPolygon(cr, {{-70, 0}, {-50, -90}, {50, -90}, {70, 0}}, 10);
    Ink(cr, pal["iron"].Darker(0.2));
    PathRoundPolygon(cr, {{-150, -150}, {110, -150}, {130, -126}, {80, -96}, {-90, -96}, {-120, -120}}, 8);
    Ink(cr, pal["iron"].Lighter(0.15));
    // Sparks on the beat.
    Rng r(9);
    for (int k = 0; k < 12; ++k) {
      double a = -kPi / 2 + r.Range(-1.2, 1.2), d = r.Range(40, 140) * b;
      // Without this exit the stars would still show at rest, because their size never falls below
      // 3 while their distance shrinks to nothing, leaving a clump at (-10, -160).
      if (b <= 0.05) break;
      P p = P{-10, -160} + Polar(a, d);
      PathStar(cr, p, 10 * b + 3, 3, 4, a);
      Fill(cr, Color::Hex(0xffd23a));
    }
  });
}

// ---------------------------------------------------------------- 10 Observatory
void PaintObservatory(Sheet& sheet, const Palette& pal, const std::string& n) {
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, kBackH, pal["wallTop"], pal["wallBottom"], 7);
    // The dome: ribs and the open slit full of stars.
    cairo_save(cr);
    cairo_arc(cr, 800, 760, 900, kPi, 2 * kPi);
    cairo_close_path(cr);
    cairo_clip(cr);
    Bands(cr, 0, 0, kBackW, 760, pal["domeTop"], pal["domeBottom"], 6);
    for (int k = -6; k <= 6; ++k) {
      cairo_move_to(cr, 800, -200);
      cairo_line_to(cr, 800 + k * 180, 760);
    }
    Stroke(cr, pal["rib"], 8);
    PathPolygon(cr, {{700, -10}, {900, -10}, {960, 760}, {640, 760}});
    // Filling uses up the current path, so a copy is kept for two later uses, the clip and the
    // outline. The copy belongs to the caller and has to be released with cairo_path_destroy.
    cairo_path_t* slit = cairo_copy_path(cr);
    Fill(cr, pal["space"]);
    cairo_save(cr);
    cairo_append_path(cr, slit);
    cairo_clip(cr);
    Stars(cr, kBackW, 760, 220, 7, kWhite);
    cairo_arc(cr, 820, 220, 46, 0, 2 * kPi);
    Ink(cr, pal["planet"], 5);
    PathEllipse(cr, 820, 220, 80, 16, -0.3);
    Stroke(cr, pal["ring"], 5);
    cairo_restore(cr);
    // The outline waits until the inner restore has lifted the slit clip; under that clip only the
    // inner half of the 8 unit line would appear. The dome clip is still active here.
    cairo_append_path(cr, slit);
    Stroke(cr, kInk, 8);
    cairo_path_destroy(slit);
    cairo_restore(cr);
    cairo_arc(cr, 800, 760, 900, kPi, 2 * kPi);
    Stroke(cr, kInk, 10);
    // Star charts on the wall.
    for (int k = 0; k < 2; ++k) {
      double x = k ? 1240 : 110;
      PathRoundRect(cr, x, 330, 250, 200, 10);
      Ink(cr, pal["chart"], 6);
      Rng r(70 + k);
      P prev{x + 30, 500};
      for (int s = 0; s < 6; ++s) {
        P p{x + r.Range(30, 220), 350 + r.Range(20, 160)};
        cairo_move_to(cr, prev.x, prev.y);
        cairo_line_to(cr, p.x, p.y);
        Stroke(cr, pal["ring"], 2.5);
        PathStar(cr, p, 9, 4, 5);
        Fill(cr, pal["ring"]);
        prev = p;
      }
    }
    // Balcony rail.
    cairo_rectangle(cr, -10, 620, kBackW + 20, 16);
    Ink(cr, pal["rail"], 5);
    for (int k = 0; k < 33; ++k) cairo_rectangle(cr, k * 50.0, 636, 8, 60);
    Ink(cr, pal["rail"], 3);
    cairo_rectangle(cr, -10, 696, kBackW + 20, 230);
    Ink(cr, pal["floor"].Darker(0.2), 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    cairo_rectangle(cr, -10, 4, kBackW + 20, kFloorH + 10);
    Ink(cr, pal["floor"], 6);
    // A compass rose inlaid in the floor.
    cairo_save(cr);
    cairo_translate(cr, 800, 150);
    // Flattens the circles and the star into floor perspective: the 420 radius becomes 126 high,
    // so the rose spans y = 24 to 276. The lines are stroked under the same scale, so they thin
    // out at the top and bottom.
    cairo_scale(cr, 1, 0.3);
    for (int k = 0; k < 3; ++k) {
      cairo_arc(cr, 0, 0, 420 - k * 110, 0, 2 * kPi);
      Stroke(cr, pal["ring"].Alpha(0.5), 8);
    }
    PathStar(cr, {0, 0}, 380, 90, 8, 0);
    Fill(cr, pal["ring"].Alpha(0.35));
    cairo_restore(cr);
  });
  StageProp(sheet, n + " Orrery", 360, 420, {200, 720}, [&](Cr cr, double b) {
    cairo_rectangle(cr, -10, -200, 20, 200);
    Ink(cr, pal["brass"], 4);
    PathEllipse(cr, 0, -6, 80, 16);
    Ink(cr, pal["brass"].Darker(0.2), 5);
    P c{0, -260};
    cairo_arc(cr, c.x, c.y, 36, 0, 2 * kPi);
    Ink(cr, Color::Hex(0xffd54a), 5);
    double turn = (1 - b) * kPi / 3;
    const double radii[3] = {80, 120, 160};
    for (int k = 0; k < 3; ++k) {
      PathEllipse(cr, c.x, c.y, radii[k], radii[k] * 0.3);
      Stroke(cr, pal["brass"].Alpha(0.8), 3);
      // Inner planets sweep further: between b = 1 and b = 0 they turn 180, 120 and 60 degrees.
      // The k * 2 term, in radians, spreads their starting places, and the 0.3 on y matches the
      // ellipse above so that each planet stays on its ring.
      P p = c + P{std::cos(turn * (3 - k) + k * 2) * radii[k], std::sin(turn * (3 - k) + k * 2) * radii[k] * 0.3};
      cairo_arc(cr, p.x, p.y, 14 + k * 3, 0, 2 * kPi);
      Ink(cr, k == 0 ? pal["planet"] : k == 1 ? pal["ring"] : pal["chart"], 4);
    }
  });
  StageProp(sheet, n + " Telescope", 420, 480, {1400, 730}, [&](Cr cr, double b) {
    for (double x : {-90.0, 0.0, 90.0}) {
      cairo_move_to(cr, 0, -180);
      cairo_line_to(cr, x, 0);
    }
    // All three legs get their dark pass before any brass goes on. Finishing one leg at a time
    // would draw dark lines across the brass where the legs meet.
    Stroke(cr, kInk, 12);
    for (double x : {-90.0, 0.0, 90.0}) {
      cairo_move_to(cr, 0, -180);
      cairo_line_to(cr, x, 0);
    }
    Stroke(cr, pal["brass"].Darker(0.25), 6);
    cairo_save(cr);
    cairo_translate(cr, 0, -200);
    // The tube parts are laid out along x around the mount, so this one rotation aims them
    // together. A negative angle lifts the right end, from 0.7 radians at b = 0 to 0.82 at b = 1.
    cairo_rotate(cr, -0.7 - 0.12 * b);
    PathRoundRect(cr, -90, -26, 260, 52, 12);
    Ink(cr, pal["brass"]);
    PathRoundRect(cr, 150, -34, 40, 68, 8);
    Ink(cr, pal["brass"].Darker(0.2));
    PathRoundRect(cr, -130, -16, 44, 32, 8);
    Ink(cr, pal["brass"].Darker(0.3));
    cairo_restore(cr);
    if (b > 0.3) {
      PathStar(cr, {170, -430}, 24 * b, 8 * b, 4, 0);
      Fill(cr, kWhite);
    }
  });
}

}  // namespace artgen
