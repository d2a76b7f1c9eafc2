// Stages 0 to 3: the rehearsal studio, the backyard at dusk, the lantern hall and the rooftop.
#include <cmath>

#include "lanes.h"
#include "stage_paint.h"

namespace artgen {

// ---------------------------------------------------------------- 0 Rehearsal
void PaintRehearsal(Sheet& sheet, const Palette& pal, const std::string& n) {
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, kBackH, pal["wallTop"], pal["wallBottom"], 6);
    // Ceiling with strip lights.
    cairo_rectangle(cr, 0, 0, kBackW, 70);
    Ink(cr, pal["ceiling"], 6);
    for (int k = 0; k < 5; ++k) {
      PathRoundRect(cr, 120 + k * 300, 26, 180, 22, 8);
      Ink(cr, pal["light"], 4);
      // The beam starts at the middle of the fitting's lower edge: for k = 0 the box spans x 120
      // to 300 and y 26 to 48, hence (210, 48).
      Beam(cr, {210.0 + k * 300, 48}, 0, 500, 170, 420, pal["light"].Alpha(0.06));
    }
    // Acoustic foam panels.
    for (int p = 0; p < 2; ++p) {
      double x0 = p ? 1010 : 110, y0 = 150;
      // The frame is the tile grid plus 12 on each side: 5 * 92 - 4 = 456 and 4 * 90 - 4 = 356
      // give 480 by 380. A new tile pitch needs new numbers here.
      PathRoundRect(cr, x0 - 12, y0 - 12, 480, 380, 12);
      Ink(cr, pal["frame"], 6);
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
          double x = x0 + c * 92, y = y0 + r * 90;
          cairo_rectangle(cr, x, y, 88, 86);
          Fill(cr, pal["foam"]);
          // Neighbouring tiles shade opposite halves along the same diagonal, upper left or lower
          // right, so the flat squares read as wedges.
          bool flip = (r + c) % 2;
          PathPolygon(cr, flip ? std::vector<P>{{x, y}, {x + 88, y}, {x, y + 86}}
                               : std::vector<P>{{x + 88, y}, {x + 88, y + 86}, {x, y + 86}});
          Fill(cr, pal["foam"].Darker(0.18));
        }
    }
    // The mirror in the middle with the studio's sign above.
    PathRoundRect(cr, 640, 170, 320, 360, 16);
    Ink(cr, pal["mirror"], 8);
    // Two slanted, translucent streaks act as reflections. Nothing clips them, so their corners
    // must stay inside the mirror's 640 to 960 by 170 to 530.
    PathPolygon(cr, {{680, 520}, {780, 180}, {830, 180}, {730, 520}});
    Fill(cr, kWhite.Alpha(0.25));
    PathPolygon(cr, {{760, 520}, {850, 180}, {870, 180}, {780, 520}});
    Fill(cr, kWhite.Alpha(0.18));
    PathRoundRect(cr, 660, 96, 280, 56, 14);
    Ink(cr, pal["sign"], 6);
    Lettering L;
    L.font = Font::CondBold;
    L.size = 36;
    L.top = kWhite;
    L.bottom = pal["light"];
    L.outline = 8;
    L.shadow = 0;
    DrawLettering(cr, L, "STUDIO  0", 800, 124);
    // Skirting board.
    cairo_rectangle(cr, -10, 610, kBackW + 20, 40);
    // The board starts 10 left of the canvas and ends 10 right of it, so its end edges stay out of
    // sight and only the long edges show.
    Ink(cr, pal["frame"], 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    Planks(cr, kBackW, 4, kFloorH, pal["floor"], 14, 6);
    // Tape marks where the singers stand.
    for (double x : {360.0, 800.0, 1240.0}) {
      cairo_save(cr);
      cairo_translate(cr, x, 120);
      // The star is built under a flattening scale so that it lies on the floor. cairo_restore
      // resets the transform but not the path, so the fill after it still gets the squashed shape.
      cairo_scale(cr, 1, 0.35);
      PathStar(cr, {0, 0}, 60, 24, 5);
      cairo_restore(cr);
      Fill(cr, pal["accent"].Alpha(0.7));
    }
  });
  StageProp(sheet, n + " Metronome", 180, 270, {1480, 720}, [&](Cr cr, double b) {
    PathPolygon(cr, {{-70, 0}, {70, 0}, {34, -230}, {-34, -230}});
    Ink(cr, pal["wood"]);
    PathPolygon(cr, {{-40, -20}, {40, -20}, {20, -190}, {-20, -190}});
    Fill(cr, pal["wood"].Darker(0.25));
    cairo_save(cr);
    cairo_translate(cr, 0, -40);
    // The arm swings about its foot at (0, -40), from 0.5 radians right on the beat (b = 1) to 0.5
    // left at rest (b = 0); b = 0.45 gives -0.05, almost upright.
    cairo_rotate(cr, 0.5 * (2 * b - 1));
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -200);
    // A wide dark pass under a narrower light one makes an outlined line: 10 against 5 leaves 2.5
    // of ink on each side. The path is laid out again for the second pass.
    Stroke(cr, kInk, 10);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -200);
    Stroke(cr, Color::Hex(0xd9dde6), 5);
    PathRoundRect(cr, -14, -150, 28, 24, 5);
    Ink(cr, pal["accent"], 4);
    cairo_restore(cr);
    cairo_arc(cr, 0, -40, 10, 0, 2 * kPi);
    Ink(cr, pal["accent"], 4);
  });
  StageProp(sheet, n + " Lamp", 320, 460, {170, 700}, [&](Cr cr, double b) {
    // Tripod.
    for (double x : {-80.0, 0.0, 80.0}) {
      cairo_move_to(cr, 0, -200);
      cairo_line_to(cr, x, 0);
    }
    // All three legs get their ink before any gets its colour. Finishing one leg at a time would
    // draw dark edges across the others where they meet at (0, -200).
    Stroke(cr, kInk, 12);
    for (double x : {-80.0, 0.0, 80.0}) {
      cairo_move_to(cr, 0, -200);
      cairo_line_to(cr, x, 0);
    }
    Stroke(cr, Color::Hex(0x5a5560), 6);
    PathRoundRect(cr, -8, -330, 16, 140, 5);
    Ink(cr, Color::Hex(0x5a5560), 5);
    // The lamp head flares on the beat.
    Glow(cr, {0, -370}, 150, pal["light"], 0.25 + 0.5 * b);
    // The head tilts about (0, -370), the centre of the glow as well, so the light stays on the
    // lamp if the angle changes. Move both together.
    cairo_save(cr);
    cairo_translate(cr, 0, -370);
    cairo_rotate(cr, 0.25);
    PathRoundPolygon(cr, {{-60, -40}, {40, -40}, {60, 40}, {-60, 40}}, 10);
    Ink(cr, Color::Hex(0x3a3540));
    PathEllipse(cr, 58, 0, 14, 40);
    Ink(cr, pal["light"].Mix(kWhite, b), 5);
    cairo_restore(cr);
  });
}

// ---------------------------------------------------------------- 1 Backyard
void PaintBackyard(Sheet& sheet, const Palette& pal, const std::string& n) {
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, 640, pal["skyTop"], pal["skyBottom"], 10);
    Stars(cr, kBackW, 300, 60, 3, kWhite.Alpha(0.7));
    cairo_arc(cr, 1260, 150, 60, 0, 2 * kPi);
    Fill(cr, pal["moon"]);
    // A sky-coloured disc, shifted right and up, bites a crescent out of the moon. It must follow
    // the moon, and its mix has to resemble the sky at this height or the disc itself would show.
    cairo_arc(cr, 1286, 136, 56, 0, 2 * kPi);
    Fill(cr, pal["skyTop"].Mix(pal["skyBottom"], 0.15));
    Cloud(cr, {300, 200}, 1.1, pal["cloud"], 6);
    Cloud(cr, {900, 140}, 0.8, pal["cloud"], 6);
    // Houses over the fence.
    Rng r(8);
    for (int k = 0; k < 6; ++k) {
      // Houses cannot overlap: with both draws at their largest, the first ends at 60 + 20 + 220 =
      // 300, the earliest start of the second. The base at 560 is hidden by the fence, whose
      // pickets reach up to 500.
      double x = 60 + k * 260 + r.Range(-20, 20), w = r.Range(170, 220), h = r.Range(130, 190), y = 560;
      PathPolygon(cr, {{x, y}, {x, y - h}, {x + w / 2, y - h - 80}, {x + w, y - h}, {x + w, y}});
      Ink(cr, pal["house"], 6);
      for (int wdw = 0; wdw < 2; ++wdw) {
        // The second window starts at x + w - 70 and is 40 wide, so both windows keep 30 to their
        // side wall whatever width was drawn.
        PathRoundRect(cr, x + 30 + wdw * (w - 100), y - h + 40, 40, 46, 4);
        // This draw comes from the same sequence as the house sizes, so adding or dropping one
        // changes every house after it.
        Ink(cr, r.Next() < 0.7 ? pal["window"] : pal["house"].Darker(0.3), 4);
      }
    }
    // The fence.
    for (int k = 0; k < 34; ++k) {
      // Pickets are 42 wide on a pitch of 48, which leaves gaps of 6; 34 of them reach 1632 and so
      // cover the full width.
      double x = k * 48;
      PathPolygon(cr, {{x + 2, 720}, {x + 2, 520}, {x + 23, 500}, {x + 44, 520}, {x + 44, 720}});
      Ink(cr, pal["fence"], 5);
    }
    cairo_rectangle(cr, -10, 560, kBackW + 20, 18);
    cairo_rectangle(cr, -10, 660, kBackW + 20, 18);
    Ink(cr, pal["fence"].Darker(0.15), 5);
    // A tree at the left.
    PathRoundPolygon(cr, {{110, 720}, {140, 380}, {175, 380}, {205, 720}}, 10);
    Ink(cr, pal["trunk"]);
    for (int k = 0; k < 6; ++k) {
      // The crown is two rows of three circles, since k % 3 picks the column and k / 3, an integer
      // division, the row. The new sub-path after each circle keeps cairo from joining it to the
      // next with a line.
      cairo_arc(cr, 100 + (k % 3) * 70, 260 + (k / 3) * 80, 95, 0, 2 * kPi);
      cairo_new_sub_path(cr);
    }
    Ink(cr, pal["leaves"]);
    // The same circles, 6 smaller and without outline, paint over the ink lines inside the crown.
    // Only the outer silhouette keeps its edge, so the six circles read as one mass of leaves.
    for (int k = 0; k < 6; ++k) {
      cairo_arc(cr, 100 + (k % 3) * 70, 260 + (k / 3) * 80, 95 - 6, 0, 2 * kPi);
      cairo_new_sub_path(cr);
    }
    Fill(cr, pal["leaves"]);
    // Lawn behind the floor line.
    cairo_rectangle(cr, -10, 700, kBackW + 20, 220);
    // Drawn last and from y 700, this covers the feet of the pickets and of the trunk, which run
    // down to 720.
    Ink(cr, pal["grass"].Darker(0.1), 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    cairo_rectangle(cr, -10, 4, kBackW + 20, kFloorH + 10);
    Ink(cr, pal["grass"], 6);
    // The bands begin at 8, just below the edge drawn at 4, so that they do not paint over the ink
    // line along the top of the lawn.
    Bands(cr, 0, 8, kBackW, kFloorH, pal["grass"], pal["grass"].Darker(0.3), 4);
    Rng r(21);
    for (int k = 0; k < 70; ++k) {
      double x = r.Range(0, kBackW), y = r.Range(20, kFloorH - 10);
      cairo_move_to(cr, x - 8, y);
      cairo_line_to(cr, x - 3, y - 14);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 2, y - 18);
      cairo_move_to(cr, x + 8, y);
      cairo_line_to(cr, x + 8, y - 12);
    }
    Stroke(cr, pal["grass"].Lighter(0.2), 3);
    for (int k = 0; k < 7; ++k) {
      PathEllipse(cr, 180 + k * 210, 150 + (k % 2) * 40, 70, 24);
      Ink(cr, pal["stone"], 5);
    }
  });
  StageProp(sheet, n + " Grill", 280, 520, {1450, 730}, [&](Cr cr, double b) {
    for (double x : {-60.0, 60.0}) {
      cairo_move_to(cr, x * 0.4, -140);
      cairo_line_to(cr, x, 0);
    }
    Stroke(cr, kInk, 10);
    // With y pointing down, an arc from 0 to pi passes through the bottom and gives the bowl. The
    // negative arc further on covers the same angles over the top and gives the lid, its centre 10
    // higher.
    cairo_arc(cr, 0, -200, 90, 0, kPi);
    cairo_close_path(cr);
    Ink(cr, Color::Hex(0x2e2a36));
    cairo_arc_negative(cr, 0, -210, 90, 0, kPi);
    cairo_close_path(cr);
    Ink(cr, Color::Hex(0x3d3848));
    cairo_arc(cr, 0, -300, 12, 0, 2 * kPi);
    Ink(cr, Color::Hex(0x7a7590), 4);
    // Smoke puffs: bigger on the beat.
    for (int k = 0; k < 3; ++k) {
      // Puffs grow with height and with the beat: the lowest at rest has size 0.35, the highest on
      // the beat 0.35 + 0.4 + 0.25 = 1. Each one is also fainter than the one below.
      double s = 0.35 + 0.2 * k + 0.25 * b;
      Cloud(cr, {k * 22.0 - 10, -330 - k * 40 - 20 * b}, s, kWhite.Alpha(0.75 - k * 0.15), 0);
    }
  });
  StageProp(sheet, n + " Lights", 1600, 200, {800, 200}, [&](Cr cr, double b) {
    // A garland of bulbs sagging across the yard; every other bulb flashes on the beat.
    cairo_move_to(cr, -800, -190);
    for (int s = 0; s < 4; ++s) {
      double x0 = -800 + s * 400;
      cairo_curve_to(cr, x0 + 130, -90, x0 + 270, -90, x0 + 400, -190);
    }
    Stroke(cr, kInk, 4);
    for (int k = 0; k < 32; ++k) {
      // Eight bulbs share each of the four spans; the whole part of t is the span and u the
      // position within it. For k = 10, t = 1.3125, so span 1, u = 0.3125 and x = -275.
      double t = (k + 0.5) / 8.0;
      int seg = int(t);
      double u = t - seg;
      double x = -800 + seg * 400 + u * 400;
      // This is the height of the wire's own curve: with both control points 100 below the ends, a
      // cubic sags by 300 * u * (1 - u), 75 at the middle. Change the curve and this must follow,
      // or the bulbs leave the wire.
      double y = -190 + 100 * 4 * u * (1 - u) * 0.75;
      Color bulb = k % 4 == 0 ? pal["bulb1"] : k % 4 == 1 ? pal["bulb2"] : k % 4 == 2 ? pal["bulb3"] : pal["bulb4"];
      // Odd bulbs follow the beat from 0 to 1 while even ones go the other way, from 1 at rest
      // down to 0.4 on the beat, so the garland seems to alternate.
      double on = k % 2 ? b : 1 - b * 0.6;
      Glow(cr, {x, y + 14}, 34, bulb, 0.5 * on);
      PathEllipse(cr, x, y + 14, 9, 13);
      Ink(cr, bulb.Mix(kWhite, 0.4 * on).Darker(0.4 * (1 - on)), 3);
    }
  });
}

// ---------------------------------------------------------------- 2 LanternHall
void PaintLanternHall(Sheet& sheet, const Palette& pal, const std::string& n) {
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, kBackH, pal["wallTop"], pal["wallBottom"], 6);
    // Glowing paper screens between pillars.
    for (int k = 0; k < 5; ++k) {
      double x = 40 + k * 320;
      PathRoundRect(cr, x, 170, 240, 440, 6);
      Ink(cr, pal["paper"], 6);
      for (int r = 1; r < 6; ++r) {
        cairo_move_to(cr, x, 170 + r * 73);
        cairo_line_to(cr, x + 240, 170 + r * 73);
      }
      for (int c = 1; c < 4; ++c) {
        cairo_move_to(cr, x + c * 60, 170);
        cairo_line_to(cr, x + c * 60, 610);
      }
      Stroke(cr, pal["lattice"], 5);
    }
    for (int k = 0; k < 6; ++k) {
      // Six pillars frame five screens: pillar k ends at 40 + 320 * k, where screen k begins, and
      // the last one runs off the right edge. The roof beam comes later and covers their tops.
      PathRoundRect(cr, -20 + k * 320, 110, 60, 560, 6);
      Ink(cr, pal["pillar"], 6);
      cairo_rectangle(cr, -20 + k * 320, 150, 60, 16);
      Fill(cr, pal["gold"]);
    }
    // Roof beam with the hall's emblem.
    cairo_rectangle(cr, -10, 60, kBackW + 20, 70);
    Ink(cr, pal["beam"], 6);
    cairo_arc(cr, 800, 95, 64, 0, 2 * kPi);
    Ink(cr, pal["gold"], 7);
    PathStar(cr, {800, 95}, 42, 18, 8, 0);
    Ink(cr, pal["wallTop"], 4);
    // Rows of small lanterns far above.
    for (int k = 0; k < 14; ++k) {
      double x = 60 + k * 113, y = 200 + (k % 2) * 30;
      cairo_move_to(cr, x, 130);
      // The string ends at y - 22, inside the lantern whose top is at y - 25, so the body drawn
      // afterwards hides the loose end.
      cairo_line_to(cr, x, y - 22);
      Stroke(cr, kInk, 2.5);
      Glow(cr, {x, y}, 60, pal["lantern"].Lighter(0.3), 0.3);
      PathEllipse(cr, x, y, 20, 25);
      Ink(cr, pal["lantern"], 4);
      cairo_rectangle(cr, x - 10, y - 28, 20, 6);
      cairo_rectangle(cr, x - 10, y + 22, 20, 6);
      Fill(cr, pal["gold"]);
    }
    cairo_rectangle(cr, -10, 660, kBackW + 20, 260);
    Ink(cr, pal["floor"].Darker(0.2), 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    Planks(cr, kBackW, 4, kFloorH, pal["floor"], 16, 6);
    for (int k = 0; k < 5; ++k) {
      // Patches of light repeat at the 320 pitch of the paper screens and widen from 60 at the
      // back to 80 at the front to suggest depth.
      PathPolygon(cr, {{160.0 + k * 320, 20}, {220.0 + k * 320, 20}, {260.0 + k * 320, 300}, {180.0 + k * 320, 300}});
      Fill(cr, pal["gold"].Alpha(0.15));
    }
  });
  StageProp(sheet, n + " Lantern", 300, 520, {260, 520}, [&](Cr cr, double b) {
    cairo_save(cr);
    // The origin moves to the hook near the top of the canvas, so everything below is measured
    // downwards from it and swings with it, by 0.09 radians to either side.
    cairo_translate(cr, 0, -510);
    cairo_rotate(cr, 0.18 * (b - 0.5));
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, 150);
    Stroke(cr, kInk, 4);
    Glow(cr, {0, 300}, 200, pal["lantern"].Lighter(0.4), 0.25 + 0.45 * b);
    PathEllipse(cr, 0, 300, 100, 140);
    // The body is needed again as a clip after Ink has drawn it, so the path is copied first. The
    // copy has to be appended under the same transform and freed with cairo_path_destroy.
    cairo_path_t* body = cairo_copy_path(cr);
    Ink(cr, pal["lantern"].Mix(pal["lantern"].Lighter(0.4), b));
    cairo_save(cr);
    cairo_append_path(cr, body);
    cairo_clip(cr);
    for (int k = -3; k <= 3; ++k) {
      // The ribs run from 150 to 450 and bulge past the sides, while the body spans only 160 to
      // 440; the clip trims them to the paper.
      cairo_move_to(cr, k * 28, 150);
      cairo_curve_to(cr, k * 46, 250, k * 46, 350, k * 28, 450);
    }
    Stroke(cr, pal["lantern"].Darker(0.25), 4);
    // Restoring lifts the clip, so the caps and the tassel below can reach outside the body.
    cairo_restore(cr);
    cairo_path_destroy(body);
    PathRoundRect(cr, -50, 150, 100, 26, 8);
    Ink(cr, pal["gold"], 5);
    PathRoundRect(cr, -50, 424, 100, 26, 8);
    Ink(cr, pal["gold"], 5);
    for (int k = -2; k <= 2; ++k) {
      cairo_move_to(cr, k * 10, 450);
      cairo_line_to(cr, k * 12, 500);
    }
    Stroke(cr, pal["gold"], 4);
    cairo_restore(cr);
  });
  StageProp(sheet, n + " Drum", 340, 360, {1420, 740}, [&](Cr cr, double b) {
    for (double x : {-110.0, 110.0}) {
      cairo_move_to(cr, x * 0.7, -120);
      cairo_line_to(cr, x, 0);
    }
    Stroke(cr, kInk, 14);
    for (double x : {-110.0, 110.0}) {
      cairo_move_to(cr, x * 0.7, -120);
      cairo_line_to(cr, x, 0);
    }
    Stroke(cr, pal["pillar"], 8);
    double s = 1 + 0.04 * b;
    cairo_save(cr);
    cairo_translate(cr, 0, -200);
    // Scaling about the drum's centre makes it swell in place by 4 percent on the beat. The legs
    // were drawn before the scale and stand still.
    cairo_scale(cr, s, s);
    PathRoundRect(cr, -140, -110, 280, 220, 90);
    Ink(cr, pal["drum"]);
    for (int k = 0; k < 9; ++k) {
      cairo_arc(cr, -120 + k * 30, -88 + (k % 2) * 4, 5, 0, 2 * kPi);
      cairo_arc(cr, -120 + k * 30, 88 - (k % 2) * 4, 5, 0, 2 * kPi);
    }
    Fill(cr, pal["gold"]);
    PathEllipse(cr, 0, 0, 80, 80);
    Ink(cr, pal["skin"].Mix(kWhite, 0.3 * b));
    // Rays appear only in the first three frames, where b is 1, 0.7 and 0.45, and their outer ends
    // shrink from 160 to 138 before they vanish.
    if (b > 0.3) {
      for (int k = 0; k < 8; ++k) {
        P d = Polar(k * kPi / 4, 1);
        cairo_move_to(cr, d.x * 100, d.y * 100);
        cairo_line_to(cr, d.x * (120 + 40 * b), d.y * (120 + 40 * b));
      }
      Stroke(cr, pal["gold"], 6);
    }
    cairo_restore(cr);
  });
}

// ---------------------------------------------------------------- 3 Rooftop
void PaintRooftop(Sheet& sheet, const Palette& pal, const std::string& n) {
  StageLayer(sheet, n + " Back", kBackW, kBackH, [&](Cr cr) {
    Bands(cr, 0, 0, kBackW, kBackH, pal["skyTop"], pal["skyBottom"], 9);
    Stars(cr, kBackW, 420, 120, 33, kWhite.Alpha(0.8));
    Glow(cr, {1200, 170}, 220, pal["moon"], 0.25);
    cairo_arc(cr, 1200, 170, 90, 0, 2 * kPi);
    Ink(cr, pal["moon"], 6);
    cairo_arc(cr, 1170, 150, 18, 0, 2 * kPi);
    // Without a new sub-path cairo would link the two craters with a line, and the fill would take
    // in the area between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 1230, 200, 12, 0, 2 * kPi);
    Fill(cr, pal["moon"].Darker(0.12));
    Skyline(cr, -20, kBackW + 20, 640, 160, 380, 12, pal["far"], pal["farWindow"], 5);
    Skyline(cr, -40, kBackW + 40, 700, 90, 240, 29, pal["near"], pal["window"], 6);
    // Water tower.
    for (double x : {1390.0, 1470.0}) {
      cairo_move_to(cr, x, 600);
      // The legs lean in towards the tank's centre line at 1430: the left one goes from 1390 to
      // 1410, the right one from 1470 to 1450. The tank, drawn later, covers their tops.
      cairo_line_to(cr, x + (x < 1430 ? 20 : -20), 470);
    }
    Stroke(cr, kInk, 8);
    PathRoundRect(cr, 1370, 360, 120, 120, 14);
    Ink(cr, pal["tower"]);
    PathPolygon(cr, {{1360, 362}, {1430, 310}, {1500, 362}});
    Ink(cr, pal["tower"].Darker(0.2));
    cairo_rectangle(cr, -10, 690, kBackW + 20, 240);
    Ink(cr, pal["roof"].Darker(0.15), 6);
  });
  StageLayer(sheet, n + " Floor", kBackW, kFloorH, [&](Cr cr) {
    cairo_rectangle(cr, -10, 30, kBackW + 20, kFloorH);
    Ink(cr, pal["roof"], 6);
    Bands(cr, 0, 34, kBackW, kFloorH - 30, pal["roof"], pal["roof"].Darker(0.35), 4);
    // The ledge along the back edge.
    cairo_rectangle(cr, -10, 4, kBackW + 20, 36);
    // The ledge reaches down to 40 and so hides the seam where the roof surface starts at 30; it
    // has to come after both roof fills.
    Ink(cr, pal["ledge"], 6);
    for (int k = 0; k < 12; ++k) {
      cairo_move_to(cr, k * 140.0 + 30, 8);
      cairo_line_to(cr, k * 140.0 + 30, 38);
    }
    Stroke(cr, pal["ledge"].Darker(0.3), 3);
    // Puddles reflecting the neon.
    for (int k = 0; k < 4; ++k) {
      PathEllipse(cr, 250 + k * 380, 170 + (k % 2) * 60, 110, 20);
      Fill(cr, pal["neon"].Alpha(0.22));
    }
  });
  StageProp(sheet, n + " Sign", 520, 380, {1300, 700}, [&](Cr cr, double b) {
    for (double x : {-160.0, 160.0}) {
      cairo_rectangle(cr, x - 8, -160, 16, 160);
    }
    Ink(cr, Color::Hex(0x3a3f55), 5);
    PathRoundRect(cr, -240, -370, 480, 220, 30);
    Ink(cr, Color::Hex(0x181426), 8);
    Color neon = pal["neon"];
    double on = 0.35 + 0.65 * b;
    // Neon heart and word.
    cairo_save(cr);
    cairo_translate(cr, -140, -262);
    cairo_move_to(cr, 0, 40);
    cairo_curve_to(cr, -70, 0, -40, -56, 0, -22);
    cairo_curve_to(cr, 40, -56, 70, 0, 0, 40);
    cairo_restore(cr);
    // The copy is taken after the restore, so it holds the heart in the outer coordinates and
    // lands in the same place when appended again. A wide faint stroke gives the halo, a narrow
    // bright one the tube.
    cairo_path_t* heart = cairo_copy_path(cr);
    Stroke(cr, neon.Alpha(0.35 * on), 22);
    cairo_append_path(cr, heart);
    Stroke(cr, neon.Mix(kWhite, 0.5 * on), 7);
    cairo_path_destroy(heart);
    Lettering L;
    L.font = Font::CondBold;
    L.size = 120;
    L.top = pal["neon2"].Mix(kWhite, 0.5 * on);
    L.bottom = pal["neon2"].Alpha(0.6 + 0.4 * on);
    L.outline = 6;
    L.ink = pal["neon2"].Alpha(0.4 * on);
    L.shadow = 0;
    DrawLettering(cr, L, "LIVE", 60, -262);
  });
  StageProp(sheet, n + " Fan", 300, 260, {250, 700}, [&](Cr cr, double b) {
    PathRoundRect(cr, -140, -240, 280, 240, 18);
    Ink(cr, pal["vent"]);
    cairo_arc(cr, 0, -120, 92, 0, 2 * kPi);
    Ink(cr, Color::Hex(0x1e2232), 6);
    cairo_save(cr);
    cairo_translate(cr, 0, -120);
    // The blades repeat every 2 * pi / 3, and the turn ends at 0.66 * pi, almost one full step.
    // The last frame therefore looks nearly like the first, and the next beat starts without a
    // visible jump.
    cairo_rotate(cr, (1 - b) * kPi * 0.66);
    for (int k = 0; k < 3; ++k) {
      cairo_save(cr);
      // Each blade has its own save and restore; otherwise the angles would add up instead of
      // being 0, 120 and 240 degrees.
      cairo_rotate(cr, k * 2 * kPi / 3);
      PathEllipse(cr, 0, -44, 22, 42);
      Ink(cr, pal["vent"].Lighter(0.2), 4);
      cairo_restore(cr);
    }
    cairo_arc(cr, 0, 0, 14, 0, 2 * kPi);
    Ink(cr, pal["neon"], 4);
    cairo_restore(cr);
    for (int k = 0; k < 5; ++k) {
      cairo_move_to(cr, -92, -196 + k * 38);
      cairo_line_to(cr, 92, -196 + k * 38);
    }
    Stroke(cr, kInk.Alpha(0.6), 3);
  });
}

}  // namespace artgen
