// Stage opponents of stages 0 to 3: the vocal coach, the neighbour, the lantern keeper and
// the skater.
#include "characters.h"
#include "props.h"
#include "recipes.h"

namespace artgen {

// Stage 0, "coach": a vocal coach with a big curly bun, cat-eye glasses, an orange cardigan and
// a conductor's baton.
CharacterDef DefCoach() {
  Palette pal = Art().Get("coach");
  // BaseLook comes first; the assignments after it replace whatever it set.
  Look k = BaseLook(pal);
  // A colour the torso hook needs besides those it reads from the Look. It is captured by value,
  // since the hook outlives this function inside the returned definition.
  Color inner = pal["inner"];
  k.build.headR = 57;
  k.build.headRy = 55;
  k.build.shoulderW = 42;
  k.build.waistW = 34;
  k.build.torsoLen = 100;
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // Subtracted from y below, so a positive swing lifts the bun and pencil while the curls round
    // the head stay where they are.
    double s = p.hairSwing * 5;
    // Curly volume and a bun on top with a pencil through it.
    std::vector<P> vol;
    for (int i = 0; i < 14; ++i) {
      // Sweeps from 0.55 pi, just under the back of the head, over the crown to 1.85 pi at the
      // front. Dividing by 13 lands the last of the 14 points exactly on the end angle.
      double a = kPi * 0.55 + i * kPi * 1.3 / 13;
      // Alternating radii make the outline bulge in and out, which the smoothing turns into curls.
      double r = (i % 2 ? 1.12 : 1.24);
      vol.push_back({std::cos(a) * R * r - R * 0.05, std::sin(a) * Ry * r - Ry * 0.05});
    }
    // Brings the outline back inside the head before it closes.
    vol.push_back({R * 0.2, -Ry * 0.4});
    PathSmooth(cr, vol, true, 1.2);
    Ink(cr, l.hair, l.line);
    // The pencil is laid twice, 10 wide in ink and then 5 wide in colour, which leaves an outline
    // of 2.5 on each side. It comes before the bun so that the bun hides its middle.
    cairo_move_to(cr, -R * 0.7, -Ry * 1.75 - s);
    cairo_line_to(cr, R * 0.5, -Ry * 1.15 - s);
    Stroke(cr, kInk, 10);
    cairo_move_to(cr, -R * 0.7, -Ry * 1.75 - s);
    cairo_line_to(cr, R * 0.5, -Ry * 1.15 - s);
    Stroke(cr, Color::Hex(0xffd34d), 5);
    cairo_arc(cr, -R * 0.15, -Ry * 1.3 - s, R * 0.42, 0, 2 * kPi);
    Ink(cr, l.hair, l.line);
    cairo_arc(cr, -R * 0.2, -Ry * 1.32 - s, R * 0.2, 0.5, 4.5);
    Stroke(cr, l.hair.Darker(0.3), 3);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // Curly fringe.
    for (int i = 0; i < 5; ++i) {
      // Centres are 0.34 R apart and the curls 0.48 R wide, so each overlaps the one before. Odd
      // curls sit a little lower, and a positive swing pushes the fringe down while the bun goes
      // up.
      double x = -R * 0.6 + i * R * 0.34, y = -Ry * 0.78 + (i % 2) * Ry * 0.08 + p.hairSwing * 2;
      cairo_arc(cr, x, y, R * 0.24, 0, 2 * kPi);
      Ink(cr, l.hair, l.line * 0.8);
    }
    // Last, so that the frames lie over the fringe.
    DrawGlasses(cr, R, Ry, Color::Hex(0xd9482b), false);
  };
  k.torso = [inner](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    // From here on coordinates are relative to the neck and turn with the lean, so the clothing
    // details stay fixed to the body in each pose.
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    PathPolygon(cr, {{-14, -6}, {22, -6}, {26, 140}, {-16, 140}});
    Ink(cr, inner, l.line * 0.7);
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, 30, 30 + i * 26, 4.5, 0, 2 * kPi);
      Ink(cr, l.accent, 3);
    }
    // Pendant.
    cairo_move_to(cr, -8, -4);
    cairo_line_to(cr, 4, 26);
    cairo_line_to(cr, 16, -4);
    Stroke(cr, kInk, 2.5);
    cairo_arc(cr, 4, 30, 6, 0, 2 * kPi);
    Ink(cr, l.accent, 3);
    cairo_restore(cr);
  };
  // The grip is worked out from the joints of the pose being drawn, so the baton follows the hand.
  k.itemB = [](Cr cr, const Look&, const Joints& j, const Pose&) { DrawBaton(cr, HandGrip(j, false)); };
  Acting a;
  a.idleFace.mouth = Mouth::Smile;
  a.singFace.brows = Brows::Raised;
  a.freeGrip = Hand::Fist;
  // The closing 1 is the facing: to the right, like DefDad, where DefBf has -1.
  return {"coach", "Coach", k, a, {460, 500, 14}, 1};
}

// Stage 1, "neighbor": the lanky barbecue neighbour in a polo, apron, shorts and sandals,
// glasses and a comb-over, spatula in hand.
CharacterDef DefNeighbor() {
  Palette pal = Art().Get("neighbor");
  Look k = BaseLook(pal);
  // Not a field of the Look, so the torso hook captures its own copy.
  Color apron = pal["apron"];
  k.shorts = true;
  k.shortSleeves = true;
  Build& b = k.build;
  b.legLen = 146;
  b.torsoLen = 112;
  b.shoulderW = 44;
  b.waistW = 40;
  b.belly = 10;
  b.headR = 54;
  b.headRy = 59;
  b.armLen = 126;
  // Takes no account of the swing; of his hair, just the strands on top move.
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    PathSmooth(cr, {{-R * 0.2, -Ry * 0.55}, {-R * 0.9, -Ry * 0.65}, {-R * 1.12, -Ry * 0.1}, {-R * 0.95, Ry * 0.35},
                    {-R * 0.55, Ry * 0.2}}, true, 0.9);
    Ink(cr, l.hair, l.line);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // The comb-over: three proud strands.
    for (int i = 0; i < 3; ++i) {
      // The strands start at 0.92, 0.86 and 0.80 of Ry above the head centre, and a positive swing
      // lifts all three.
      double y = -Ry * (0.92 - i * 0.06) - p.hairSwing * 3;
      cairo_move_to(cr, -R * 0.7, y + Ry * 0.2);
      cairo_curve_to(cr, -R * 0.2, y - Ry * 0.12, R * 0.3, y - Ry * 0.1, R * 0.6, y + Ry * 0.12);
    }
    // All the strands are inked in one stroke before any colour goes on. They are about 3.5 units
    // apart and the ink is 8 wide, so outlining them one at a time would cover the colour of the
    // strand before.
    Stroke(cr, kInk, 8);
    for (int i = 0; i < 3; ++i) {
      // Has to match the curve of the first loop, or the colour would slip off its outline.
      double y = -Ry * (0.92 - i * 0.06) - p.hairSwing * 3;
      cairo_move_to(cr, -R * 0.7, y + Ry * 0.2);
      cairo_curve_to(cr, -R * 0.2, y - Ry * 0.12, R * 0.3, y - Ry * 0.1, R * 0.6, y + Ry * 0.12);
    }
    Stroke(cr, l.hair, 3.5);
    DrawGlasses(cr, R, Ry, Color::Hex(0x3b3040), true);
    // Only the width is scaled down, to 0.85 of the head radius; the height measure stays that of
    // the whole head.
    DrawMoustache(cr, R * 0.85, Ry, l.hair);
  };
  k.torso = [apron](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    // Polo collar.
    PathPolygon(cr, {{-26, -4}, {0, 16}, {-8, 24}, {-30, 6}});
    Ink(cr, l.top.Lighter(0.25), 4);
    PathPolygon(cr, {{30, -4}, {6, 16}, {14, 24}, {34, 6}});
    Ink(cr, l.top.Lighter(0.25), 4);
    // Apron with a pocket.
    PathRoundPolygon(cr, {{-20, 28}, {30, 28}, {42, 150}, {-28, 150}}, 8);
    Ink(cr, apron, l.line * 0.8);
    PathRoundRect(cr, -10, 84, 36, 26, 5);
    Ink(cr, apron.Darker(0.1), 3.5);
    // Apron straps: both start just inside the top corners of the bib and run up to the shoulders,
    // as two separate lines in a single stroke.
    cairo_move_to(cr, -20, 30);
    cairo_line_to(cr, -30, 0);
    cairo_move_to(cr, 30, 30);
    cairo_line_to(cr, 36, 0);
    Stroke(cr, apron.Darker(0.2), 4);
    cairo_restore(cr);
  };
  k.itemB = [](Cr cr, const Look&, const Joints& j, const Pose&) { DrawSpatula(cr, HandGrip(j, false)); };
  Acting a;
  a.idleFace.mouth = Mouth::Grin;
  a.idleFace.brows = Brows::Raised;
  a.singFace.brows = Brows::Raised;
  a.freeGrip = Hand::Fist;
  a.energy = 1.1;
  a.restHandB = {-44, 74};
  return {"neighbor", "Neighbor", k, a, {480, 520, 14}, 1};
}

// Stage 2, "lanternkeeper": keeper of the festival lanterns, in a red robe with a gold sash,
// twin buns with pins, a paper lantern on a pole.
CharacterDef DefLanternkeeper() {
  Palette pal = Art().Get("lanternkeeper");
  Look k = BaseLook(pal);
  // Both are captured by value in the hooks below: trim for the robe, hairpins and sash, paper for
  // the lantern.
  Color trim = pal["trim"], paper = pal["paper"];
  k.coat = true;
  k.build.headR = 56;
  k.build.headRy = 54;
  k.build.shoulderW = 42;
  k.build.waistW = 34;
  // The robe is built from the joints on each draw, so it follows the legs; its main colour is
  // read from the Look and its trim from the capture.
  k.overLegs = [trim](Cr cr, const Look& l, const Joints& j, const Pose&) {
    DrawRobe(cr, j, l.build, l.top, trim, 0.92, 1.1);
  };
  k.hairBack = [trim](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    double s = p.hairSwing * 4;
    // One pass for each bun. The pin goes first: its lower end lies inside the circle of the bun,
    // which then covers it and leaves just the tip showing.
    for (double x : {-R * 0.75, R * 0.35}) {
      cairo_move_to(cr, x - R * 0.1, -Ry * 1.2 - s);
      cairo_line_to(cr, x + R * 0.45, -Ry * 1.55 - s);
      Stroke(cr, kInk, 9);
      cairo_move_to(cr, x - R * 0.1, -Ry * 1.2 - s);
      cairo_line_to(cr, x + R * 0.45, -Ry * 1.55 - s);
      Stroke(cr, trim, 4.5);
      cairo_arc(cr, x, -Ry * 1.1 - s, R * 0.34, 0, 2 * kPi);
      Ink(cr, l.hair, l.line);
    }
    // A sleek bob.
    PathSmooth(cr, {{R * 0.6, -Ry * 0.75}, {0, -Ry * 1.12}, {-R * 1.0, -Ry * 0.7}, {-R * 1.12, Ry * 0.3},
                    {-R * 0.8, Ry * 0.62}, {-R * 0.3, Ry * 0.2}}, true, 0.9);
    // The bob is inked after the buns and covers their bases, so no gap opens when the swing lifts
    // them. The bob itself does not move.
    Ink(cr, l.hair, l.line);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    PathRoundPolygon(cr, {{-R * 0.7, -Ry * 0.7}, {-R * 0.1, -Ry * 1.06}, {R * 0.75, -Ry * 0.82}, {R * 1.02, -Ry * 0.38},
                          {R * 0.2, -Ry * 0.45}, {-R * 0.45, -Ry * 0.4}}, 12);
    Ink(cr, l.hair, l.line);
    cairo_move_to(cr, -R * 0.2, -Ry * 0.9);
    cairo_curve_to(cr, R * 0.1, -Ry * 0.96, R * 0.4, -Ry * 0.88, R * 0.7, -Ry * 0.66);
    Stroke(cr, l.hair.Lighter(0.3), 4);
  };
  k.torso = [trim](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    // Crossed collar and a gold sash.
    cairo_move_to(cr, -28, -4);
    cairo_line_to(cr, 24, 70);
    // Ink 14 wide under trim 8 wide leaves an outline of 3 on each side. The other side of the
    // collar is a plain ink line.
    Stroke(cr, kInk, 14);
    cairo_move_to(cr, -28, -4);
    cairo_line_to(cr, 24, 70);
    Stroke(cr, trim, 8);
    cairo_move_to(cr, 30, -4);
    cairo_line_to(cr, 6, 34);
    Stroke(cr, kInk, 5);
    // Drawn after the collar to hide the end of its trimmed band at (24, 70); at that x the
    // slanting sash begins at about y 66.
    PathPolygon(cr, {{-60, 70}, {60, 64}, {60, 92}, {-60, 98}});
    Ink(cr, trim, 5);
    PathRoundRect(cr, 8, 62, 22, 38, 4);
    Ink(cr, l.accent, 4);
    cairo_restore(cr);
  };
  k.itemB = [paper](Cr cr, const Look&, const Joints& j, const Pose& p) {
    // Passing the hair swing on lets the lantern move in time with the hair.
    DrawLanternPole(cr, HandGrip(j, false), paper, p.hairSwing);
  };
  Acting a;
  a.idleFace.eyes = Eyes::Happy;
  a.idleFace.mouth = Mouth::Smile;
  a.singFace.brows = Brows::Neutral;
  a.freeGrip = Hand::Fist;
  a.energy = 0.85;
  a.restHandB = {-62, 52};
  return {"lanternkeeper", "Lanternkeeper", k, a, {500, 600, 14}, 1};
}

// Stage 3, "skater": a rooftop skater in a neon beanie and a baggy hoodie, board under arm.
CharacterDef DefSkater() {
  Palette pal = Art().Get("skater");
  Look k = BaseLook(pal);
  Color socks = pal["socks"], board = pal["board"];
  k.shorts = true;
  // Must stay after BaseLook, so that the bare part of the leg below the shorts takes the sock
  // colour.
  k.legs = socks;
  k.build.headR = 58;
  k.build.headRy = 54;
  k.build.shoulderW = 48;
  k.build.waistW = 44;
  k.build.armR = 14;
  k.build.foreR = 12.5;
  k.build.footLen = 52;
  k.build.footH = 26;
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    double s = p.hairSwing * 5;
    // Only the three tips carry the swing; the points between them stay fixed, so the locks
    // stretch down and spring back while the hair keeps its place on the head.
    std::vector<P> pts = {{-R * 0.2, -Ry * 0.6}, {-R * 1.05, -Ry * 0.5}, {-R * 1.3, Ry * 0.1 + s},
                          {-R * 0.95, Ry * 0.05}, {-R * 1.12, Ry * 0.5 + s}, {-R * 0.7, Ry * 0.3},
                          {-R * 0.55, Ry * 0.55 + s}, {-R * 0.3, Ry * 0.1}};
    PathRoundPolygon(cr, pts, 6);
    Ink(cr, l.hair, l.line);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    double s = p.hairSwing * 4;
    // Shaggy fringe sweeping over one brow.
    PathRoundPolygon(cr, {{-R * 0.6, -Ry * 0.62}, {R * 0.95, -Ry * 0.6}, {R * 0.95, -Ry * 0.2 + s},
                          {R * 0.68, -Ry * 0.36}, {R * 0.58, -Ry * 0.08 + s}, {R * 0.3, -Ry * 0.36},
                          {R * 0.05, -Ry * 0.18 + s}, {-R * 0.2, -Ry * 0.42}}, 5);
    Ink(cr, l.hair, l.line);
    cairo_save(cr);
    // Raises the beanie by 0.14 Ry, about 7.6 units here, so the fringe shows beneath it. The save
    // and restore keep the shift from reaching later drawing.
    cairo_translate(cr, 0, -Ry * 0.14);
    DrawBeanie(cr, R, Ry, l.accent, l.accent.Darker(0.25), p.hairSwing);
    cairo_restore(cr);
  };
  k.torso = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    // Measured from the hip, unlike the other torsos in this file, which start at the neck.
    // Negative y is up the body: the stripes lie 60 to 88 above the hip and the pocket straddles
    // it.
    cairo_translate(cr, j.hip.x, j.hip.y);
    cairo_rotate(cr, j.lean);
    cairo_rectangle(cr, -100, -88, 200, 14);
    Fill(cr, l.accent);
    cairo_rectangle(cr, -100, -66, 200, 6);
    Fill(cr, kWhite);
    PathRoundPolygon(cr, {{-26, -18}, {32, -18}, {42, 14}, {-36, 14}}, 8);
    Ink(cr, l.top.Darker(0.15), l.line * 0.7);
    cairo_restore(cr);
  };
  // The board colour is copied into the hook, while the grip is found anew from the joints on each
  // draw.
  k.itemB = [board](Cr cr, const Look&, const Joints& j, const Pose&) {
    DrawSkateboard(cr, HandGrip(j, false), board);
  };
  Acting a;
  a.idleFace.eyes = Eyes::Focused;
  a.idleFace.mouth = Mouth::Smirk;
  a.singFace.brows = Brows::Angry;
  a.freeGrip = Hand::Fist;
  a.energy = 1.15;
  return {"skater", "Skater", k, a, {500, 520, 14}, 1};
}

}  // namespace artgen
