// Stage opponents of stages 4 to 7: the sailor, the arcade glitch, the gardener and the
// lighthouse keeper.
#include <cmath>

#include "characters.h"
#include "props.h"
#include "recipes.h"

namespace artgen {

// Stage 4, "sailor": a stout old salt with a white beard, a sailor cap and a striped shirt.
CharacterDef DefSailor() {
  Palette pal = Art().Get("sailor");
  // BaseLook fills the colours that the palettes share, so it has to come first; what is set below
  // adds to that start.
  Look k = BaseLook(pal);
  // The drawing hooks are stored in the returned definition and outlive this function, so the
  // extra colours are copied out of pal and captured by value; a reference to pal would dangle.
  // Colours already in the Look are read from l at drawing time.
  Color stripe = pal["stripe"], scarf = pal["scarf"];
  Build& b = k.build;
  b.legLen = 118;
  b.torsoLen = 112;
  b.shoulderW = 56;
  b.waistW = 54;
  b.belly = 18;
  b.headR = 60;
  b.headRy = 56;
  b.armR = 15;
  b.foreR = 14;
  b.handR = 16;
  b.thighR = 20;
  b.shinR = 17;
  b.footLen = 50;
  // With the origin at the hip and the axes turned by the lean, the stripes can be given as if the
  // torso stood upright. The save and restore pair keeps that transform away from whatever is
  // drawn next.
  k.torso = [stripe](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.hip.x, j.hip.y);
    cairo_rotate(cr, j.lean);
    DrawStripes(cr, -112, 10, 6, stripe);
    cairo_restore(cr);
  };
  k.sleeve = pal["top"];
  k.collar = [scarf](Cr cr, const Look& l, const Joints& j, const Pose& p) {
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    PathPolygon(cr, {{-30, -2}, {34, -2}, {8, 26}});
    Ink(cr, scarf, 5);
    // Only one lower corner takes the swing: at hairSwing 1 it moves from x 22 to 26, while the
    // upper corners stay on the tip of the kerchief at (8, 26).
    PathPolygon(cr, {{2, 20}, {14, 20}, {22 + p.hairSwing * 4, 52}, {4, 50}});
    Ink(cr, scarf, 5);
    cairo_restore(cr);
  };
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    // This hook ignores the joints and sets no transform, so its points are offsets from the
    // origin the caller has set, in fractions of the head radii. A new headR or headRy rescales
    // the shape without new numbers.
    const double R = l.build.headR, Ry = l.build.headRy;
    PathSmooth(cr, {{-R * 0.2, -Ry * 0.6}, {-R * 0.95, -Ry * 0.6}, {-R * 1.12, Ry * 0.05}, {-R * 0.8, Ry * 0.4},
                    {-R * 0.45, Ry * 0.1}}, true, 0.9);
    Ink(cr, l.hair, l.line);
  };
  k.faceUnder = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    DrawBeard(cr, l.build.headR, l.build.headRy, l.hair, 0.6);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    DrawMoustache(cr, R * 1.1, Ry, l.hair);
    DrawSailorCap(cr, R, Ry, kWhite, l.accent);
  };
  Acting a;
  a.idleFace.eyes = Eyes::Happy;
  a.idleFace.mouth = Mouth::Grin;
  a.singFace.brows = Brows::Raised;
  a.energy = 0.9;
  // The values follow the field order of CharacterDef. k and a are copied here, so every setting
  // has to be made above this line.
  return {"sailor", "Sailor", k, a, {500, 500, 14}, 1};
}

// Stage 5, "glitch": the arcade's ghost in the machine: a CRT monitor for a head with a pixel
// face, a black hoodie with neon circuit traces, flickering colour fringes.
CharacterDef DefGlitch() {
  Palette pal = Art().Get("glitch");
  Look k = BaseLook(pal);
  Color screen = pal["screen"], pixel = pal["pixel"], trace = pal["trace"];
  k.boxHead = true;
  k.ears = false;
  k.build.headR = 62;
  k.build.headRy = 52;
  k.build.neck = 14;
  k.torso = [trace](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.hip.x, j.hip.y);
    cairo_rotate(cr, j.lean);
    // Circuit traces ending in pads.
    const P lines[4][3] = {{{-30, 0}, {-30, -50}, {-6, -74}}, {{10, 0}, {10, -40}, {34, -64}},
                           {{-44, -30}, {-20, -30}, {-20, -90}}, {{40, -10}, {24, -26}, {24, -96}}};
    for (auto& ln : lines) {
      cairo_move_to(cr, ln[0].x, ln[0].y);
      cairo_line_to(cr, ln[1].x, ln[1].y);
      cairo_line_to(cr, ln[2].x, ln[2].y);
      Stroke(cr, trace, 4);
      cairo_arc(cr, ln[2].x, ln[2].y, 5, 0, 2 * kPi);
      Fill(cr, trace);
    }
    cairo_restore(cr);
  };
  k.face = [screen, pixel](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // The screen runs from -0.72 R to 0.88 R, so its middle lies at 0.08 R. The dot helper below
    // adds the same 0.08 R to keep the pixel face centred on the glass; change the two together.
    PathRoundRect(cr, -R * 0.72, -Ry * 0.68, R * 1.6, Ry * 1.36, 18);
    // Ink uses up the path, so the outline is copied first and appended again as the clip. The
    // copy belongs to this hook and is destroyed at its end.
    cairo_path_t* glass = cairo_copy_path(cr);
    Ink(cr, screen, 5);
    cairo_save(cr);
    cairo_append_path(cr, glass);
    cairo_clip(cr);
    const double px = R * 0.1;
    // A dot only adds a square to the path, in grid units of px (6.2 at headR 62). Eyes and mouth
    // gather this way and are painted by the single Fill after the mouth, so no painting call may
    // come between them.
    auto dot = [&](double x, double y) { cairo_rectangle(cr, x * px + R * 0.08, y * px, px * 0.9, px * 0.9); };
    // Pixel eyes for each expression.
    int eyeRows = 3;
    for (int e = 0; e < 2; ++e) {
      double ex = e ? 2.5 : -3.5;
      switch (p.face.eyes) {
        case Eyes::Squint:
          // The second eye mirrors the first: its columns go 3.5, 2.5, 3.5 against -3.5, -2.5,
          // -3.5, so the pair reads as "> <".
          dot(ex + (e ? 1 : 0), -3), dot(ex + (e ? 0 : 1), -2), dot(ex + (e ? 1 : 0), -1);
          break;
        case Eyes::Closed:
        case Eyes::Happy:
          dot(ex, -2), dot(ex + 1, -3), dot(ex + 2, -2);
          break;
        // The plain eye is two dots wide and three rows tall. Focused falls in here too and gets
        // one more dot on either side of the top row, which makes a heavy lid four dots wide.
        default:
          for (int r = 0; r < eyeRows; ++r) dot(ex + 0.5, -4 + r), dot(ex + 1.5, -4 + r);
          if (p.face.eyes == Eyes::Focused) dot(ex - 0.5, -4), dot(ex + 2.5, -4);
      }
    }
    // Pixel mouth.
    double open = p.face.mouth == Mouth::Wide || p.face.mouth == Mouth::Open ? std::round(p.face.open * 2) : 0;
    // The order of the tests matters. A Wide or Open mouth with a small opening rounds to 0 and
    // ends in the last branch as a smile: 0.2 gives round(0.4) = 0, while 0.5 gives 1 and draws
    // two rows, and 1.0 gives 2 and draws three.
    if (p.face.mouth == Mouth::Grimace) {
      // Odd columns drop one row to form a zigzag. The remainder of a negative odd x is -1, which
      // still counts as true, so both halves match.
      for (int x = -3; x <= 3; ++x) dot(x - 0.5, 2 + (x % 2 ? 1 : 0));
    } else if (open > 0) {
      for (int x = -2; x <= 2; ++x)
        for (int y = 0; y <= open; ++y) dot(x - 0.5, 1.5 + y);
    } else if (p.face.mouth == Mouth::Wail || p.face.mouth == Mouth::Frown) {
      for (int x = -2; x <= 2; ++x) dot(x - 0.5, 2 + (std::abs(x) == 2 ? 1 : 0));
    } else {
      for (int x = -2; x <= 2; ++x) dot(x - 0.5, 2 + (std::abs(x) == 2 ? -1 : 0));
    }
    Fill(cr, pixel);
    // Scanlines and a glare.
    for (int y = -8; y <= 8; ++y) cairo_rectangle(cr, -R, y * px, 2 * R, 2);
    Fill(cr, kInk.Alpha(0.25));
    PathEllipse(cr, -R * 0.35, -Ry * 0.45, R * 0.3, Ry * 0.1, -0.3);
    Fill(cr, kWhite.Alpha(0.25));
    cairo_restore(cr);
    cairo_path_destroy(glass);
    // The drop is drawn after the clip is lifted, because at 0.9 R it lies beyond the right edge
    // of the glass at 0.88 R.
    if (p.face.sweat) DrawDrop(cr, {R * 0.9, -Ry * 0.7}, R * 0.1, Color::Hex(0x9fe2ff));
  };
  k.hat = [pixel](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // Antennae.
    for (int s = -1; s <= 1; s += 2) {
      P tip{s * R * 0.55 + p.hairSwing * 4, -Ry * 1.6};
      cairo_move_to(cr, s * R * 0.25, -Ry);
      cairo_line_to(cr, tip.x, tip.y);
      Stroke(cr, kInk, 5);
      cairo_arc(cr, tip.x, tip.y, 8, 0, 2 * kPi);
      Ink(cr, pixel, 4);
    }
    // Knobs on the side of the set.
    cairo_arc(cr, -R * 0.86, Ry * 0.35, 6, 0, 2 * kPi);
    Ink(cr, l.accent, 3);
  };
  k.front = [pixel](Cr cr, const Look&, const Joints& j, const Pose& p) {
    // Glitch bars: colour-fringed slices that jump about with the pose.
    unsigned seed = unsigned(std::fabs(j.hip.x * 131 + j.hip.y * 71 + p.lean * 997 + p.hairSwing * 313)) + 7;
    for (int k = 0; k < 3; ++k) {
      seed = seed * 1103515245u + 12345u;
      // The remainder is turned into a double before the subtraction, since an unsigned result
      // would wrap instead of going negative. Bars land at y -60 to -399 and x -90 to 49, and are
      // 30 to 89 wide.
      double y = -60 - double((seed >> 8) % 340);
      double w = 30 + double((seed >> 4) % 60);
      double x = -90 + double((seed >> 12) % 140);
      cairo_rectangle(cr, x, y, w, 5 + k * 2);
      Fill(cr, (k % 2 ? Color::Hex(0xff3fd0) : pixel).Alpha(0.75));
    }
  };
  Acting a;
  a.idleFace.mouth = Mouth::Smile;
  a.idleFace.blush = false;
  a.singFace.blush = false;
  a.energy = 1.2;
  return {"glitch", "Glitch", k, a, {480, 520, 14}, 1};
}

// Stage 6, "gardener": a greenhouse gardener with a wide straw hat, a long braid, freckles,
// green dungarees and a watering can.
CharacterDef DefGardener() {
  Palette pal = Art().Get("gardener");
  Look k = BaseLook(pal);
  Color tin = pal["tin"], boots = pal["shoes"];
  k.shortSleeves = true;
  k.sleeve = pal["top"];
  k.build.headR = 57;
  k.build.headRy = 54;
  k.build.shoulderW = 42;
  k.build.waistW = 36;
  k.build.footLen = 48;
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    double s = p.hairSwing * 6;
    PathEllipse(cr, -R * 0.1, -Ry * 0.2, R * 1.05, Ry * 0.95);
    Ink(cr, l.hair, l.line);
    // Braid down the back.
    for (int i = 0; i < 5; ++i) {
      // The swing grows with i, so the root of the braid stays still and its end moves most: at
      // hairSwing 1, s is 6 and the last bead shifts by 7.2. The tie below sits where a bead with
      // i = 5 would be (20 left, 1.5 s, 1.9 Ry), so change both together.
      P c{-R * 0.85 - i * 4 + s * i * 0.3, Ry * (0.2 + i * 0.34)};
      PathEllipse(cr, c.x, c.y, R * 0.2, Ry * 0.2, 0.4);
      Ink(cr, l.hair, l.line * 0.8);
    }
    cairo_arc(cr, -R * 0.85 - 20 + s * 1.5, Ry * 1.9, R * 0.12, 0, 2 * kPi);
    Ink(cr, l.accent, 4);
  };
  k.faceUnder = [](Cr cr, const Look& l, const Joints&, const Pose&) { DrawFreckles(cr, l.build.headR, l.build.headRy); };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    PathSmooth(cr, {{-R * 0.7, -Ry * 0.5}, {0, -Ry * 0.95}, {R * 0.9, -Ry * 0.55}, {R * 0.4, -Ry * 0.5}}, true, 0.8);
    Ink(cr, l.hair, l.line);
    DrawStrawHat(cr, R, Ry, Color::Hex(0xf2d27a), l.accent);
  };
  k.torso = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.hip.x, j.hip.y);
    cairo_rotate(cr, j.lean);
    // Dungaree bib and straps.
    PathRoundPolygon(cr, {{-26, -60}, {34, -60}, {38, 30}, {-30, 30}}, 6);
    Ink(cr, l.bottom, l.line * 0.8);
    // The straps are traced twice because Stroke uses up the path. The 13 wide ink pass under the
    // 7 wide coloured one leaves an outline of 3 on each side.
    cairo_move_to(cr, -22, -58);
    cairo_line_to(cr, -32, -110);
    cairo_move_to(cr, 30, -58);
    cairo_line_to(cr, 40, -110);
    Stroke(cr, kInk, 13);
    cairo_move_to(cr, -22, -58);
    cairo_line_to(cr, -32, -110);
    cairo_move_to(cr, 30, -58);
    cairo_line_to(cr, 40, -110);
    Stroke(cr, l.bottom, 7);
    for (double x : {-20.0, 28.0}) {
      cairo_arc(cr, x, -54, 5, 0, 2 * kPi);
      Ink(cr, Color::Hex(0xffd54a), 3);
    }
    PathRoundRect(cr, -8, -40, 28, 22, 4);
    Ink(cr, l.bottom.Darker(0.12), 3.5);
    // A flower in the pocket.
    cairo_arc(cr, 6, -44, 7, 0, 2 * kPi);
    Ink(cr, Color::Hex(0xff7aa8), 3);
    cairo_restore(cr);
  };
  (void)boots;
  k.itemB = [tin](Cr cr, const Look&, const Joints& j, const Pose&) { DrawWateringCan(cr, HandGrip(j, false), tin); };
  Acting a;
  a.idleFace.mouth = Mouth::Grin;
  a.idleFace.eyes = Eyes::Happy;
  a.singFace.brows = Brows::Raised;
  a.freeGrip = Hand::Fist;
  a.restHandB = {-46, 76};
  return {"gardener", "Gardener", k, a, {520, 520, 14}, 1};
}

// Stage 7, "keeper": the old lighthouse keeper in a yellow oilskin coat and sou'wester, with a
// grey beard and a storm lantern.
CharacterDef DefKeeper() {
  Palette pal = Art().Get("keeper");
  Look k = BaseLook(pal);
  Color glass = pal["glass"];
  k.coat = true;
  k.build.headR = 57;
  k.build.headRy = 56;
  k.build.shoulderW = 50;
  k.build.waistW = 46;
  k.build.footLen = 50;
  k.build.footH = 26;
  k.overLegs = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    DrawRobe(cr, j, l.build, l.top, l.top.Darker(0.12), 0.55, 0.8);
  };
  k.torso = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    cairo_move_to(cr, 6, 0);
    cairo_line_to(cr, 8, 140);
    Stroke(cr, kInk, 4);
    // The origin is the neck here, not the hip, so y grows down the coat front: the four toggles
    // sit at 20, 48, 76 and 104 along the 140 long seam.
    for (int i = 0; i < 4; ++i) {
      PathRoundRect(cr, 14, 20 + i * 28, 16, 7, 3);
      Ink(cr, Color::Hex(0x7a5a3a), 3);
    }
    cairo_restore(cr);
  };
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    PathSmooth(cr, {{-R * 0.3, -Ry * 0.5}, {-R * 0.95, -Ry * 0.4}, {-R * 1.08, Ry * 0.2}, {-R * 0.7, Ry * 0.4}}, true, 0.9);
    Ink(cr, l.hair, l.line);
  };
  k.faceUnder = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    DrawBeard(cr, l.build.headR, l.build.headRy, l.hair, 0.25);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    DrawMoustache(cr, R, Ry, l.hair);
    DrawSouwester(cr, R, Ry, l.top);
  };
  k.itemB = [glass](Cr cr, const Look&, const Joints& j, const Pose&) {
    DrawStormLantern(cr, HandGrip(j, false), glass);
  };
  Acting a;
  a.idleFace.eyes = Eyes::Focused;
  a.idleFace.mouth = Mouth::Flat;
  a.singFace.brows = Brows::Angry;
  a.freeGrip = Hand::Fist;
  a.energy = 0.9;
  a.restHandB = {-50, 70};
  return {"keeper", "Keeper", k, a, {500, 520, 14}, 1};
}

}  // namespace artgen
