// Stages 4 to 7: the boardwalk, the arcade, the greenhouse and the lighthouse.
#include <cmath>

#include "lanes.h"
#include "stage_paint.h"

namespace artgen {

namespace {

// Fills a body of water whose top edge is a row of humps meeting in sharp troughs at y. The body
// goes 400 below that line, enough to pass the canvas bottom for the rows drawn here. len must be
// above zero, or the loop that lays out the humps would not end.
void Waves(Cr cr, double y, double w, double amp, double len, const Color& c, double line) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -20, y + 400);
  cairo_line_to(cr, -20, y);
  // Both control points sit amp above y, so a hump rises by three quarters of amp: 7.5 for an amp
  // of 10. The last hump may pass w + 20, which lies outside the canvas; with w 1600 and len 120
  // it ends at 1660.
  for (double x = -20; x < w + 20; x += len) {
    cairo_curve_to(cr, x + len * 0.25, y - amp, x + len * 0.75, y - amp, x + len, y);
  }
  cairo_line_to(cr, w + 20, y + 400);
  cairo_close_path(cr);
  Ink(cr, c, line);
}

}  // namespace

// ---------------------------------------------------------------- 4 Boardwalk
void PaintBoardwalk(Sheet& sheet, const Palette& pal, const std::string& n) {
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, 520, pal["skyTop"], pal["skyBottom"], 8);
    cairo_arc(cr, 380, 330, 110, 0, 2 * kPi);
    Fill(cr, pal["sun"].Alpha(0.35));
    cairo_arc(cr, 380, 330, 80, 0, 2 * kPi);
    Ink(cr, pal["sun"], 6);
    Cloud(cr, {700, 150}, 1.3, kWhite, 6);
    Cloud(cr, {1300, 220}, 1.0, kWhite, 6);
    Cloud(cr, {180, 120}, 0.7, kWhite, 6);
    // Sea with rows of waves and the far pier.
    Waves(cr, 520, kBackW, 10, 120, pal["seaFar"], 5);
    // Rows go from far to near, each covering the lower part of the one before. Height and length
    // grow with nearness (10 and 120, then 12 and 160, then 14 and 200) to give depth.
    Waves(cr, 580, kBackW, 12, 160, pal["sea"], 5);
    Waves(cr, 650, kBackW, 14, 200, pal["sea"].Darker(0.12), 5);
    for (int k = 0; k < 10; ++k) {
      cairo_rectangle(cr, 1000 + k * 60, 470, 14, 110);
    }
    Ink(cr, pal["post"], 4);
    // The deck follows the posts and covers their tops, so they seem to carry it.
    cairo_rectangle(cr, 980, 460, 620, 22);
    Ink(cr, pal["wood"], 5);
    // Beach huts.
    for (int k = 0; k < 3; ++k) {
      double x = 120 + k * 200;
      PathPolygon(cr, {{x, 700}, {x, 600}, {x + 70, 550}, {x + 140, 600}, {x + 140, 700}});
      Ink(cr, k % 2 ? pal["hutA"] : pal["hutB"], 6);
      for (int s = 0; s < 4; ++s) {
        cairo_rectangle(cr, x + 12 + s * 32, 610, 14, 90);
      }
      Fill(cr, kWhite.Alpha(0.5));
      // The door comes after the stripes and covers the parts of them behind it, so the stripes
      // can run at an even pitch of 32 without leaving room for it.
      PathRoundRect(cr, x + 48, 630, 44, 70, 6);
      Ink(cr, pal["wood"].Darker(0.3), 4);
    }
    // Sand behind the boards.
    cairo_rectangle(cr, -10, 690, kBackW + 20, 240);
    // The sand starts at 690 and hides the huts' lower edges at 700, which makes them stand in it.
    Ink(cr, pal["sand"], 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    Planks(cr, kBackW, 4, kFloorH, pal["wood"], 18, 6);
    for (int k = 0; k < 16; ++k) {
      cairo_arc(cr, 50 + k * 100, 60 + (k % 3) * 80, 4, 0, 2 * kPi);
      Fill(cr, kInk.Alpha(0.5));
    }
  });
  StageProp(sheet, n + " Gull", 220, 200, {1150, 470}, [&](Cr cr, double b) {
    cairo_save(cr);
    cairo_translate(cr, 0, -60 - 30 * b);
    // The wing angle runs from 0.7 radians raised on the beat to 0.2 lowered at rest; it passes
    // level at b of about 0.22.
    double flap = 0.9 * b - 0.2;
    for (int s = -1; s <= 1; s += 2) {
      cairo_save(cr);
      // A scale of -1 mirrors the left wing from the same polygon. It must come before the
      // rotation so that the turn is mirrored too and both wings rise together.
      cairo_scale(cr, s, 1);
      cairo_rotate(cr, -flap);
      PathPolygon(cr, {{10, 0}, {90, -30}, {100, -14}, {40, 14}});
      Ink(cr, kWhite, 5);
      cairo_restore(cr);
    }
    PathEllipse(cr, 0, 6, 36, 22);
    Ink(cr, kWhite, 5);
    cairo_arc(cr, 30, -8, 16, 0, 2 * kPi);
    Ink(cr, kWhite, 5);
    PathPolygon(cr, {{42, -10}, {66, -4}, {44, 0}});
    Ink(cr, Color::Hex(0xffb13b), 3);
    cairo_arc(cr, 34, -12, 3.5, 0, 2 * kPi);
    Fill(cr, kInk);
    cairo_restore(cr);
    // The shadow is drawn outside the bird's transform, so it stays on the ground, and it shrinks
    // from 40 to 30 as the bird rises.
    PathEllipse(cr, 0, -6, 40 - 10 * b, 8);
    Fill(cr, kInk.Alpha(0.2));
  });
  StageProp(sheet, n + " Wheel", 520, 620, {760, 640}, [&](Cr cr, double b) {
    const P c{0, -340};
    const double R = 230;
    cairo_move_to(cr, -130, 0);
    cairo_line_to(cr, c.x, c.y);
    cairo_line_to(cr, 130, 0);
    Stroke(cr, kInk, 16);
    cairo_move_to(cr, -130, 0);
    cairo_line_to(cr, c.x, c.y);
    cairo_line_to(cr, 130, 0);
    Stroke(cr, pal["wheel"], 8);
    cairo_arc(cr, c.x, c.y, R, 0, 2 * kPi);
    Stroke(cr, kInk, 14);
    cairo_arc(cr, c.x, c.y, R, 0, 2 * kPi);
    Stroke(cr, pal["wheel"], 7);
    // The wheel turns by pi / 8 during the beat, which is exactly the spacing of the sixteen
    // bulbs.
    double turn = (1 - b) * kPi / 8;
    for (int k = 0; k < 8; ++k) {
      P d = Polar(turn + k * kPi / 4, R);
      cairo_move_to(cr, c.x, c.y);
      cairo_line_to(cr, c.x + d.x, c.y + d.y);
      Stroke(cr, pal["wheel"].Darker(0.2), 4);
    }
    for (int k = 0; k < 16; ++k) {
      P d = Polar(turn + k * kPi / 8, R);
      // Even bulbs are lit while b is above 0.5, odd ones after that. With the turn added, bulb 1
      // at rest stands where bulb 2 stood on the beat, so the lit places match when the animation
      // starts again.
      bool lit = (k % 2 == 0) == (b > 0.5);
      Glow(cr, c + d, 26, pal["bulb"], lit ? 0.7 : 0.15);
      cairo_arc(cr, c.x + d.x, c.y + d.y, 7, 0, 2 * kPi);
      Fill(cr, lit ? kWhite : pal["bulb"].Darker(0.3));
    }
    for (int k = 0; k < 8; ++k) {
      // Cabins sit halfway between the spokes. Only their hanging points turn; the boxes are drawn
      // upright, straight down from those points, as on a real wheel.
      P d = Polar(turn + k * kPi / 4 + kPi / 8, R);
      PathRoundRect(cr, c.x + d.x - 24, c.y + d.y, 48, 40, 10);
      Ink(cr, k % 2 ? pal["hutA"] : pal["hutB"], 4);
    }
    cairo_arc(cr, c.x, c.y, 24, 0, 2 * kPi);
    Ink(cr, pal["bulb"], 5);
  });
}

// ---------------------------------------------------------------- 5 Arcade
void PaintArcade(Sheet& sheet, const Palette& pal, const std::string& n) {
  // Shared by the wall of machines and the prop, with the origin at the middle of the base. It
  // saves and restores the context, so callers keep their transform; flash from 0 to 1 brightens
  // the screen and the shapes on it.
  auto cabinet = [&](Cr cr, double x, double y, double s, const Color& trim, double flash) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    PathPolygon(cr, {{-70, 0}, {-70, -260}, {-56, -300}, {56, -300}, {70, -260}, {70, 0}});
    Ink(cr, pal["cabinet"], 6);
    PathRoundRect(cr, -56, -292, 112, 30, 6);
    Ink(cr, trim, 4);
    PathRoundRect(cr, -52, -248, 104, 90, 8);
    Ink(cr, pal["screen"].Mix(trim, 0.25 * flash), 5);
    for (int k = 0; k < 3; ++k) {
      cairo_rectangle(cr, -34 + k * 26, -214 + (k % 2) * 14, 14, 14);
    }
    Fill(cr, trim.Mix(kWhite, 0.4 * flash));
    // The control panel widens from 70 to 80 on each side at its front edge, so it appears to jut
    // out towards the player.
    PathPolygon(cr, {{-70, -150}, {70, -150}, {80, -120}, {-80, -120}});
    Ink(cr, pal["cabinet"].Lighter(0.15), 5);
    cairo_arc(cr, -30, -134, 9, 0, 2 * kPi);
    Ink(cr, pal["neon2"], 3);
    cairo_arc(cr, 20, -134, 7, 0, 2 * kPi);
    // This keeps the two buttons as separate circles within one path; without it a line would join
    // them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 40, -130, 7, 0, 2 * kPi);
    Ink(cr, pal["neon"], 3);
    for (double sx : {-60.0, 60.0}) {
      cairo_move_to(cr, sx, -256);
      cairo_line_to(cr, sx, -10);
    }
    Stroke(cr, trim, 4);
    cairo_restore(cr);
  };
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, kBackH, pal["wallTop"], pal["wallBottom"], 6);
    // Pixel pattern on the wall.
    Rng r(5);
    for (int k = 0; k < 160; ++k) {
      // Rounding down to steps of 20 snaps the squares to a grid, 80 columns by 30 rows, with gaps
      // of 4. Two draws may hit the same cell, where the faint fills add up to a slightly stronger
      // square.
      double x = std::floor(r.Range(0, 80)) * 20, y = std::floor(r.Range(0, 30)) * 20;
      cairo_rectangle(cr, x, y, 16, 16);
      Fill(cr, (k % 3 ? pal["neon"] : pal["neon2"]).Alpha(0.08));
    }
    // The neon name over the hall.
    Lettering L;
    L.font = Font::MonoBold;
    L.size = 120;
    L.top = kWhite;
    L.bottom = pal["neon2"];
    L.outline = 10;
    L.ink = pal["neon2"].Darker(0.4);
    L.shadow = 0;
    // The glow goes down before the lettering, so it lies behind the letters and does not tint
    // them.
    Glow(cr, {800, 150}, 420, pal["neon2"], 0.2);
    DrawLettering(cr, L, "ARCADE", 800, 150);
    // Cabinets stand 200 apart and are at most 160 wide at the panel, so they never touch. The
    // layer is one still frame, hence the fixed flash of 0.5.
    for (int k = 0; k < 8; ++k) cabinet(cr, 100 + k * 200, 660, 1.0, k % 2 ? pal["neon"] : pal["neon2"], 0.5);
    cairo_rectangle(cr, -10, 660, kBackW + 20, 260);
    Ink(cr, pal["floorDark"], 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    cairo_rectangle(cr, -10, 4, kBackW + 20, kFloorH + 10);
    Ink(cr, pal["floorDark"], 6);
    // Checkered tiles in perspective.
    for (int row = 0; row < 5; ++row) {
      // Squares of the row number make the rows deeper towards the viewer: the edges lie at 8, 20,
      // 56, 116, 200 and 308, the last one just past the canvas bottom.
      double y0 = 8 + row * row * 12.0, y1 = 8 + (row + 1) * (row + 1) * 12.0;
      for (int col = -2; col < 18; ++col) {
        // For the columns left of zero the remainder is 0 or -1, and -1 counts as true, so the
        // checker pattern carries on unbroken.
        if ((row + col) % 2) continue;
        double spread0 = 1 + row * 0.12, spread1 = 1 + (row + 1) * 0.12;
        // Moves a column edge away from the centre line at 800 by the factor s. Column 10 lies at
        // 1000 for s = 1 and at 1024 for s = 1.12. The lower spread of a row equals the upper one
        // of the next, so the tiles meet.
        auto px = [&](double c, double s) { return 800 + (c * 100 - 800) * s; };
        PathPolygon(cr, {{px(col, spread0), y0}, {px(col + 1, spread0), y0}, {px(col + 1, spread1), y1},
                         {px(col, spread1), y1}});
        Fill(cr, (col % 4 < 2 ? pal["neon"] : pal["neon2"]).Alpha(0.28));
      }
    }
  });
  StageProp(sheet, n + " Cabinet", 220, 330, {1500, 730}, [&](Cr cr, double b) {
    cairo_translate(cr, 0, -10 * b);
    cabinet(cr, 0, 10 * b, 1.0, pal["neon"], b);
  });
  StageProp(sheet, n + " Speaker", 240, 360, {120, 730}, [&](Cr cr, double b) {
    PathRoundRect(cr, -100, -340, 200, 340, 18);
    Ink(cr, pal["cabinet"]);
    for (int k = 0; k < 2; ++k) {
      // The small cone grows from 40 to 43.2 and the large one from 70 to 75.6. Their centres are
      // 150 apart, so they cannot touch even on the beat.
      double r = (k ? 70 : 40) * (1 + 0.08 * b);
      P c{0, k ? -110.0 : -260.0};
      // Drawn before the cone, the glow shows only as a ring out to one and a half times its
      // radius, and it disappears at rest.
      Glow(cr, c, r * 1.5, pal["neon"], 0.35 * b);
      cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
      Ink(cr, Color::Hex(0x101014));
      cairo_arc(cr, c.x, c.y, r * 0.4, 0, 2 * kPi);
      Ink(cr, pal["neon"].Mix(kWhite, 0.4 * b), 4);
    }
  });
}

// ---------------------------------------------------------------- 6 Greenhouse
void PaintGreenhouse(Sheet& sheet, const Palette& pal, const std::string& n) {
  // Draws seven leaves fanned out from one root, up to 1.1 radians to either side of straight up.
  // The seed fixes their angles and lengths, so the same seed gives the same plant.
  auto plant = [&](Cr cr, double x, double y, double s, std::uint32_t seed) {
    Rng r(seed);
    for (int k = 0; k < 7; ++k) {
      double a = -kPi / 2 + r.Range(-1.1, 1.1), len = r.Range(80, 150) * s;
      P tip = P{x, y} + Polar(a, len);
      // A leaf is two curves between root and tip whose control points sit 22 * s to either side
      // of the midpoint. A cubic reaches three quarters of that, so at s = 1 the leaf is about 33
      // wide in the middle.
      P mid = Lerp({x, y}, tip, 0.5) + Polar(a + kPi / 2, 22 * s);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, tip.x, tip.y);
      P mid2 = Lerp({x, y}, tip, 0.5) + Polar(a - kPi / 2, 22 * s);
      cairo_curve_to(cr, mid2.x, mid2.y, mid2.x, mid2.y, x, y);
      Ink(cr, k % 2 ? pal["leaf"] : pal["leaf2"], 5);
    }
  };
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, kBackH, pal["skyTop"], pal["skyBottom"], 8);
    // Glass panes and the frame of the house.
    for (int k = 0; k < 9; ++k) {
      PathPolygon(cr, {{k * 200.0 - 20, 80}, {k * 200.0 + 60, 80}, {k * 200.0 - 40, 700}, {k * 200.0 - 120, 700}});
      Fill(cr, kWhite.Alpha(0.08));
    }
    for (int k = 0; k <= 8; ++k) {
      cairo_move_to(cr, k * 200.0, 60);
      cairo_line_to(cr, k * 200.0, 700);
    }
    for (int r = 0; r < 4; ++r) {
      cairo_move_to(cr, 0, 60 + r * 160.0);
      cairo_line_to(cr, kBackW, 60 + r * 160.0);
    }
    // The whole grid is inked at 12 before it is coloured at 6. Doing bar by bar would leave ink
    // lines across the crossings.
    Stroke(cr, kInk, 12);
    for (int k = 0; k <= 8; ++k) {
      cairo_move_to(cr, k * 200.0, 60);
      cairo_line_to(cr, k * 200.0, 700);
    }
    for (int r = 0; r < 4; ++r) {
      cairo_move_to(cr, 0, 60 + r * 160.0);
      cairo_line_to(cr, kBackW, 60 + r * 160.0);
    }
    Stroke(cr, pal["frame"], 6);
    // Shelves of potted plants.
    for (int k = 0; k < 8; ++k) {
      double x = 100 + k * 200;
      // Each plant has its own seed, so no two shelves repeat. The roots at y 600 lie below the
      // pot's rim at 590, and the pot drawn next hides them.
      plant(cr, x, 600, 1.0, 40 + k);
      PathPolygon(cr, {{x - 50, 590}, {x + 50, 590}, {x + 38, 680}, {x - 38, 680}});
      Ink(cr, pal["pot"], 5);
    }
    cairo_rectangle(cr, -10, 680, kBackW + 20, 30);
    Ink(cr, pal["frame"], 6);
    // Hanging vines.
    for (int k = 0; k < 12; ++k) {
      double x = 60 + k * 135;
      cairo_move_to(cr, x, 60);
      cairo_curve_to(cr, x + 20, 120, x - 20, 180, x + 5, 230 + (k % 3) * 40);
      Stroke(cr, kInk, 7);
      cairo_move_to(cr, x, 60);
      cairo_curve_to(cr, x + 20, 120, x - 20, 180, x + 5, 230 + (k % 3) * 40);
      Stroke(cr, pal["leaf"], 3.5);
      for (int l = 0; l < 3; ++l) {
        // Leaves alternate sides down the vine, shifted by 10 and tilted by 0.5 radians in
        // opposite directions.
        PathEllipse(cr, x + (l % 2 ? 10 : -10), 110 + l * 45, 12, 7, l % 2 ? 0.5 : -0.5);
        Ink(cr, pal["leaf2"], 3);
      }
    }
    cairo_rectangle(cr, -10, 700, kBackW + 20, 220);
    Ink(cr, pal["tile"].Darker(0.15), 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    cairo_rectangle(cr, -10, 4, kBackW + 20, kFloorH + 10);
    Ink(cr, pal["tile"], 6);
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 12; ++col) {
        // Odd rows shift by half the 140 pitch, as in brickwork. Tiles are 130 by 52 on a 140 by
        // 58 grid, so the floor drawn beneath shows through as joints.
        double y = 10 + row * 58, x = col * 140 + (row % 2) * 70 - 40;
        PathRoundRect(cr, x, y, 130, 52, 6);
        Fill(cr, ((row + col) % 2 ? pal["tile"].Lighter(0.08) : pal["tile"].Darker(0.06)));
      }
  });
  StageProp(sheet, n + " Flower", 220, 300, {1460, 730}, [&](Cr cr, double b) {
    PathPolygon(cr, {{-60, -90}, {60, -90}, {46, 0}, {-46, 0}});
    Ink(cr, pal["pot"]);
    cairo_move_to(cr, 0, -90);
    // The stem's tip and the flower head use the same 10 * b lift, so they rise together. Change
    // one and the head leaves the stem.
    cairo_curve_to(cr, -10, -140, 10, -170, 0, -200 - 10 * b);
    Stroke(cr, kInk, 12);
    cairo_move_to(cr, 0, -90);
    cairo_curve_to(cr, -10, -140, 10, -170, 0, -200 - 10 * b);
    Stroke(cr, pal["leaf"], 6);
    double open = 0.6 + 0.5 * b;
    cairo_save(cr);
    cairo_translate(cr, 0, -210 - 10 * b);
    for (int k = 0; k < 6; ++k) {
      cairo_save(cr);
      cairo_rotate(cr, k * kPi / 3 + b * 0.3);
      // The petal's centre offset equals its half length, so its inner end stays at the middle
      // while it opens, from 20.4 at rest to 37.4 on the beat.
      PathEllipse(cr, 0, -34 * open, 18, 34 * open);
      Ink(cr, pal["petal"], 4);
      cairo_restore(cr);
    }
    cairo_arc(cr, 0, 0, 20, 0, 2 * kPi);
    Ink(cr, Color::Hex(0xffd54a), 4);
    cairo_restore(cr);
  });
  StageProp(sheet, n + " Sprinkler", 320, 260, {220, 730}, [&](Cr cr, double b) {
    PathEllipse(cr, 0, -8, 70, 14);
    Ink(cr, pal["pot"].Darker(0.2), 4);
    cairo_rectangle(cr, -10, -110, 20, 104);
    Ink(cr, Color::Hex(0x6a7484), 5);
    PathRoundRect(cr, -40, -130, 80, 26, 10);
    Ink(cr, Color::Hex(0x8a94a6), 5);
    // Spray arcs, strongest on the beat.
    for (int k = 0; k < 9; ++k) {
      // Nine jets, 0.3 radians apart, spread evenly to 1.2 on either side of straight up, with k =
      // 4 as the vertical one.
      double a = -kPi / 2 + (k - 4) * 0.3;
      double len = 60 + 90 * b;
      for (int d = 1; d <= 4; ++d) {
        // A drop moves out along its jet in even steps while its fall grows with the square of d,
        // which bends the jet. On the beat d = 1 is 37.5 out and 3 down, d = 4 is 150 out and 48
        // down.
        P p = P{0, -124} + Polar(a, len * d / 4.0) + P{0, len * d * d / 50.0};
        PathEllipse(cr, p.x, p.y, 9 - d, 12 - d, a);
        Ink(cr, Color::Hex(0x9fe2ff, 0.95), 3);
      }
    }
  });
}

// ---------------------------------------------------------------- 7 Lighthouse
void PaintLighthouse(Sheet& sheet, const Palette& pal, const std::string& n) {
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, 600, pal["skyTop"], pal["skyBottom"], 8);
    for (int k = 0; k < 6; ++k) Cloud(cr, {120.0 + k * 280, 110.0 + (k % 2) * 70}, 1.4, pal["cloud"], 6);
    // Rain streaks.
    Rng r(17);
    for (int k = 0; k < 140; ++k) {
      double x = r.Range(0, kBackW), y = r.Range(0, 620);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x - 12, y + 34);
    }
    // All streaks are stroked as one path, so places where two cross are no brighter than the
    // rest.
    Stroke(cr, kWhite.Alpha(0.25), 2.5);
    Waves(cr, 560, kBackW, 18, 140, pal["sea"], 5);
    Waves(cr, 630, kBackW, 20, 180, pal["sea"].Darker(0.15), 5);
    // The lighthouse on its rock at the right.
    PathSmooth(cr, {{1050, 700}, {1130, 560}, {1280, 520}, {1450, 540}, {1560, 640}, {1600, 700}}, false, 0.9);
    // The smooth outline ends at (1600, 700). These lines close the rock below that, where the
    // grass strip drawn from 690 covers the straight base.
    cairo_line_to(cr, 1600, 720);
    cairo_line_to(cr, 1050, 720);
    cairo_close_path(cr);
    Ink(cr, pal["rock"], 6);
    PathPolygon(cr, {{1240, 540}, {1270, 180}, {1370, 180}, {1400, 540}});
    // One copy of the tower's path serves for the clip and for the final outline, so it is
    // destroyed only after both.
    cairo_path_t* tower = cairo_copy_path(cr);
    Ink(cr, kWhite, 6);
    cairo_save(cr);
    cairo_append_path(cr, tower);
    cairo_clip(cr);
    for (int k = 0; k < 3; ++k) {
      // The stripes are wider than the tower on purpose; the clip cuts them to its slanted sides.
      cairo_rectangle(cr, 1200, 230 + k * 110, 260, 50);
    }
    Fill(cr, pal["stripe"]);
    cairo_restore(cr);
    cairo_append_path(cr, tower);
    // The stripes have covered the inner half of the outline, so it is stroked again once the clip
    // is gone.
    Stroke(cr, kInk, 6);
    cairo_path_destroy(tower);
    PathRoundRect(cr, 1260, 110, 120, 76, 8);
    Ink(cr, pal["lamp"], 6);
    PathPolygon(cr, {{1250, 112}, {1320, 60}, {1390, 112}});
    Ink(cr, pal["stripe"], 6);
    cairo_rectangle(cr, 1240, 180, 160, 14);
    Ink(cr, kInk.Lighter(0.2), 4);
    cairo_rectangle(cr, -10, 690, kBackW + 20, 240);
    Ink(cr, pal["grass"].Darker(0.2), 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    cairo_rectangle(cr, -10, 4, kBackW + 20, kFloorH + 10);
    Ink(cr, pal["grass"], 6);
    Bands(cr, 0, 8, kBackW, kFloorH, pal["grass"], pal["rock"], 5);
    Rng r(4);
    for (int k = 0; k < 9; ++k) {
      double x = r.Range(40, kBackW - 40), y = r.Range(80, 260);
      PathEllipse(cr, x, y, r.Range(40, 80), r.Range(16, 26));
      Ink(cr, pal["rock"].Lighter(0.15), 5);
    }
  });
  // The pivot is chosen so that the light source, 360 above it, falls on the lamp room of the Back
  // layer: 508 - 360 = 148 is the middle of the box from 110 to 186, and 1320 its centre line.
  // Moving the tower means moving this too.
  StageProp(sheet, n + " Beam", 1200, 400, {1320, 508}, [&](Cr cr, double b) {
    // The lamp's sweep: a pair of beams that swing round on each beat.
    double a = kPi * (0.15 + 0.7 * (1 - b));
    for (int s = 0; s < 2; ++s) {
      double ang = a + s * kPi;
      // The beam shortens as it turns towards or away from the viewer. On the beat the angle is 27
      // degrees and the tip is about 445 to the right; near b = 0.5 it almost vanishes, and at
      // rest the same beam points as far to the left.
      double len = 560 * std::fabs(std::cos(ang));
      cairo_save(cr);
      cairo_translate(cr, 0, -360);
      PathPolygon(cr, {{0, -10}, {0, 10}, {std::cos(ang) * len, 80}, {std::cos(ang) * len, -80}});
      Fill(cr, pal["lamp"].Alpha(0.3 + 0.2 * b));
      cairo_restore(cr);
    }
    cairo_arc(cr, 0, -360, 30 + 10 * b, 0, 2 * kPi);
    Fill(cr, pal["lamp"].Mix(kWhite, b));
  });
  StageProp(sheet, n + " Wave", 600, 320, {300, 720}, [&](Cr cr, double b) {
    // A wave crashing over the rocks in front.
    double h = 80 + 200 * b;
    // h takes the crest from about 72 at rest to 252 on the beat, while the foot stays fixed from
    // -300 to 300. The middle curve comes back from 160 towards 110, which forms the overhanging
    // lip.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -300, 0);
    cairo_curve_to(cr, -200, -h * 0.6, -80, -h, 40, -h * 0.9);
    cairo_curve_to(cr, 140, -h * 0.8, 160, -h * 0.4, 110, -h * 0.35);
    cairo_curve_to(cr, 190, -h * 0.2, 260, -20, 300, 0);
    cairo_close_path(cr);
    Ink(cr, pal["sea"].Lighter(0.2), 6);
    // Starting from the same seed in each frame gives the drops the same places relative to h, so
    // they rise and grow with the wave instead of jumping about at random.
    Rng r(3);
    for (int k = 0; k < 9; ++k) {
      double x = r.Range(-220, 200), y = -h * r.Range(0.5, 1.0) - 20 * b;
      cairo_arc(cr, x, y, r.Range(8, 18) * (0.5 + b), 0, 2 * kPi);
      Ink(cr, kWhite, 4);
    }
    // Foam where the wave meets the rocks: a row of small crests, not a flat strip.
    for (double x = -280; x <= 280; x += 40) {
      cairo_new_sub_path(cr);
      // From pi to 2 * pi the arc goes over the top, giving upright half circles 40 apart. At rest
      // their radius of 16 leaves gaps of 8; on the beat 22 makes neighbours overlap by 4.
      cairo_arc(cr, x, -4, 16 + 6 * b, kPi, 2 * kPi);
      cairo_close_path(cr);
    }
    Ink(cr, kWhite.Alpha(0.85), 4);
  });
}

}  // namespace artgen
