// Stage opponents of stages 8 to 10: the yeti, the smith and the astronomer.
#include <cmath>

#include "characters.h"
#include "props.h"
#include "recipes.h"

namespace artgen {

namespace {

// A ring of fur tufts round a centre (for manes and cuffs).
void FurRing(Cr cr, P c, double rx, double ry, int tufts, const Color& fur, double line) {
  std::vector<P> pts;
  for (int i = 0; i < tufts * 2; ++i) {
    // The angle steps by half a tuft and every second point is pulled in to 0.86 of the radius,
    // which gives alternating tips and notches. Nine tufts make 18 points, 20 degrees apart. The
    // rounding in PathRoundPolygon then softens the tips, so the ring ends slightly inside rx and
    // ry.
    double a = i * kPi / tufts;
    double r = i % 2 ? 0.86 : 1.0;
    pts.push_back(c + P{std::cos(a) * rx * r, std::sin(a) * ry * r});
  }
  PathRoundPolygon(cr, pts, 6);
  Ink(cr, fur, line);
}

}  // namespace

// Stage 8, "yeti": a big, soft snow yeti with curled horns, an ice-blue face and a tiny mic in
// a huge paw.
CharacterDef DefYeti() {
  Palette pal = Art().Get("yeti");
  Look k = BaseLook(pal);
  Color horn = pal["horn"];
  k.coat = true;
  // Legs and sleeves take the body's own fur colour, so the limbs and the tuft rings drawn with
  // l.top match.
  k.legs = pal["top"];
  k.sleeve = pal["top"];
  k.ears = false;
  Build& b = k.build;
  b.legLen = 118;
  b.hipW = 30;
  b.torsoLen = 134;
  b.shoulderW = 74;
  b.waistW = 70;
  b.belly = 16;
  b.headR = 62;
  b.headRy = 56;
  b.neck = 0;
  b.armLen = 142;
  b.armR = 23;
  b.foreR = 21;
  b.handR = 22;
  b.thighR = 27;
  b.shinR = 23;
  b.footLen = 62;
  b.footH = 26;
  // The ring is placed by adding to the neck joint instead of moving the origin, so it follows the
  // neck but does not turn with the lean. With shoulderW 74 its half width is 77.7.
  k.behind = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    // Shaggy shoulders behind the head.
    FurRing(cr, j.neck + P{0, 6}, l.build.shoulderW * 1.05, 52, 9, l.top, l.line);
  };
  k.torso = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.hip.x, j.hip.y);
    cairo_rotate(cr, j.lean);
    PathEllipse(cr, 14, -58, 46, 56);
    Fill(cr, l.skin.Lighter(0.55));
    // The multipliers and remainders give a scatter that looks random but is fixed, so the tufts
    // keep their places on the body from frame to frame. For i = 1 the tuft is at (-13, -67), for
    // i = 2 at (24, -14). The marks collect in one path and are stroked together after the loop.
    for (int i = 0; i < 9; ++i) {
      double x = -50 + (i * 37) % 100, y = -120 + (i * 53) % 120;
      cairo_move_to(cr, x - 7, y);
      cairo_line_to(cr, x, y + 9);
      cairo_line_to(cr, x + 7, y);
    }
    Stroke(cr, l.top.Darker(0.18), 3);
    cairo_restore(cr);
  };
  k.hairBack = [horn](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // Curled horns, then the mane round the face.
    for (int s = -1; s <= 1; s += 2) {
      cairo_save(cr);
      // The horn is written once and mirrored by the scale of -1. The move comes before the scale
      // so that the shift of -0.05 R goes the same way for both horns: they sit at 0.57 R and
      // -0.67 R, even about the centre of the mane. Swapping the two calls would mirror that shift
      // as well.
      cairo_translate(cr, s * R * 0.62 - R * 0.05, -Ry * 0.82);
      cairo_scale(cr, s, 1);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, -12, 8);
      cairo_curve_to(cr, 10, -40, 60, -46, 62, -8);
      cairo_curve_to(cr, 62, 10, 44, 16, 38, 4);
      cairo_curve_to(cr, 44, -14, 24, -18, 14, 12);
      cairo_close_path(cr);
      Ink(cr, horn, l.line);
      cairo_restore(cr);
    }
    // Drawn after the horns, so the mane covers their roots.
    FurRing(cr, {-R * 0.05, -Ry * 0.05 - p.hairSwing * 2}, R * 1.28, Ry * 1.3, 11, l.top, l.line);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // Forelock.
    PathRoundPolygon(cr, {{-R * 0.4, -Ry * 0.9}, {R * 0.6, -Ry * 1.0}, {R * 0.5, -Ry * 0.55 + p.hairSwing * 3},
                          {R * 0.25, -Ry * 0.72}, {R * 0.05, -Ry * 0.5 + p.hairSwing * 3}, {-R * 0.15, -Ry * 0.7}}, 6);
    // Only the two hanging tips take the swing; the other points are fixed, so the forelock stays
    // rooted while its ends bob by 3 per unit of hairSwing.
    Ink(cr, l.top, l.line);
  };
  Acting a;
  a.idleFace.mouth = Mouth::Grin;
  a.idleFace.eyes = Eyes::Open;
  a.singFace.brows = Brows::Raised;
  a.energy = 0.9;
  a.restHandB = {-24, 96};
  return {"yeti", "Yeti", k, a, {580, 540, 14}, 1};
}

// Stage 9, "smith": a burly, bald smith with a fiery beard, goggles up on the brow, a leather
// apron and a hammer.
CharacterDef DefSmith() {
  Palette pal = Art().Get("smith");
  Look k = BaseLook(pal);
  Color apron = pal["apron"];
  k.shortSleeves = true;
  k.sleeve = pal["top"];
  Build& b = k.build;
  b.legLen = 132;
  b.torsoLen = 118;
  b.shoulderW = 64;
  b.waistW = 52;
  b.belly = 8;
  b.headR = 56;
  b.headRy = 56;
  b.armLen = 128;
  b.armR = 18;
  b.foreR = 17;
  b.handR = 18;
  b.thighR = 20;
  b.shinR = 17;
  b.footLen = 54;
  b.footH = 26;
  k.torso = [apron](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    PathRoundPolygon(cr, {{-30, 30}, {38, 30}, {52, 160}, {-40, 160}}, 8);
    Ink(cr, apron, l.line * 0.8);
    // Both straps start at y 32, just inside the bib's top edge at 30, so they overlap it without
    // a gap. They are two separate pieces of one path and share one Stroke.
    cairo_move_to(cr, -28, 32);
    cairo_line_to(cr, -44, 2);
    cairo_move_to(cr, 36, 32);
    cairo_line_to(cr, 46, 2);
    Stroke(cr, apron.Darker(0.3), 6);
    PathRoundRect(cr, -6, 80, 34, 26, 4);
    Ink(cr, apron.Darker(0.12), 3.5);
    // Scorch marks.
    PathEllipse(cr, 24, 130, 10, 6, 0.3);
    Fill(cr, kInk.Alpha(0.3));
    cairo_restore(cr);
  };
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    PathSmooth(cr, {{-R * 0.5, -Ry * 0.3}, {-R * 1.05, -Ry * 0.25}, {-R * 1.05, Ry * 0.3}, {-R * 0.7, Ry * 0.35}}, true,
               0.9);
    Ink(cr, l.hair, l.line);
  };
  k.faceUnder = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    DrawBeard(cr, l.build.headR, l.build.headRy, l.hair, 0.9);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    DrawMoustache(cr, R * 1.15, Ry, l.hair.Darker(0.1));
    // Cairo's angles run clockwise on screen because y points down, so 1.1 to 1.6 pi is a quarter
    // turn from the left over the top. The arc would be joined by a line to any point left in the
    // path, so the path must be empty here.
    cairo_arc(cr, -R * 0.1, -Ry * 0.62, R * 0.22, kPi * 1.1, kPi * 1.6);
    Stroke(cr, kWhite.Alpha(0.6), 5);  // shine on the bald head
    // The goggles come last so that they lie over the shine and the brow.
    DrawGoggles(cr, R, Ry, Color::Hex(0x4a3328), Color::Hex(0xffa23a));
  };
  k.itemB = [](Cr cr, const Look&, const Joints& j, const Pose&) { DrawHammer(cr, HandGrip(j, false)); };
  Acting a;
  a.idleFace.eyes = Eyes::Focused;
  a.idleFace.mouth = Mouth::Flat;
  a.idleFace.brows = Brows::Angry;
  a.singFace.brows = Brows::Angry;
  a.freeGrip = Hand::Fist;
  a.restHandB = {-40, 84};
  return {"smith", "Smith", k, a, {540, 520, 14}, 1};
}

// Stage 10, "astronomer": a tall stargazer in a violet robe strewn with stars, round glasses,
// a silver bob, a silver scarf and a brass telescope.
CharacterDef DefAstronomer() {
  Palette pal = Art().Get("astronomer");
  Look k = BaseLook(pal);
  Color trim = pal["trim"], brass = pal["brass"];
  k.coat = true;
  Build& b = k.build;
  b.legLen = 150;
  b.torsoLen = 118;
  b.shoulderW = 42;
  b.waistW = 34;
  b.headR = 54;
  b.headRy = 56;
  b.armLen = 130;
  k.overLegs = [trim](Cr cr, const Look& l, const Joints& j, const Pose&) {
    DrawRobe(cr, j, l.build, l.top, trim, 0.95, 1.0);
  };
  k.torso = [trim](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.hip.x, j.hip.y);
    cairo_rotate(cr, j.lean);
    const P stars[5] = {{-26, -90}, {22, -60}, {-10, -30}, {30, -110}, {-34, -48}};
    for (int i = 0; i < 5; ++i) {
      // Even entries are large stars and odd ones small. Positions are measured up from the hip:
      // the highest star, at -110 with an outer radius of 8, reaches -118, which equals torsoLen,
      // so a shorter torso needs lower stars.
      PathStar(cr, stars[i], i % 2 ? 8 : 11, i % 2 ? 3.5 : 4.5, 5);
      Fill(cr, trim);
    }
    cairo_restore(cr);
  };
  k.collar = [trim](Cr cr, const Look& l, const Joints& j, const Pose& p) {
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    PathRoundRect(cr, -30, -10, 62, 22, 10);
    Ink(cr, trim, l.line * 0.8);
    // Both lower corners shift by the same amount, so the hanging end slants with the swing but
    // keeps its width of 20. It is drawn after the band so that its top edge covers it.
    PathRoundPolygon(cr, {{10, 6}, {28, 6}, {34 + p.hairSwing * 5, 70}, {14 + p.hairSwing * 5, 72}}, 5);
    Ink(cr, trim, l.line * 0.8);
    cairo_restore(cr);
  };
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // The swing is added to the y of the two lowest points only, so the bob bounces at its ends
    // while the crown keeps its shape.
    double s = p.hairSwing * 3;
    PathSmooth(cr, {{R * 0.5, -Ry * 0.95}, {-R * 0.3, -Ry * 1.15}, {-R * 1.1, -Ry * 0.6}, {-R * 1.2, Ry * 0.4 + s},
                    {-R * 0.8, Ry * 0.75 + s}, {-R * 0.3, Ry * 0.3}}, true, 0.9);
    Ink(cr, l.hair, l.line);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    PathSmooth(cr, {{-R * 0.6, -Ry * 0.6}, {-R * 0.1, -Ry * 1.08}, {R * 0.8, -Ry * 0.85}, {R * 1.05, -Ry * 0.3 + p.hairSwing * 3},
                    {R * 0.7, -Ry * 0.5}, {0, -Ry * 0.55}}, true, 0.9);
    Ink(cr, l.hair, l.line);
    cairo_move_to(cr, -R * 0.2, -Ry * 0.9);
    cairo_curve_to(cr, R * 0.2, -Ry * 0.98, R * 0.55, -Ry * 0.85, R * 0.8, -Ry * 0.6);
    Stroke(cr, kWhite.Alpha(0.7), 4);
    // The glasses go on after the fringe and its highlight, so no hair covers the rims.
    DrawGlasses(cr, R, Ry, Color::Hex(0xc9a24a), true);
  };
  k.itemB = [brass](Cr cr, const Look&, const Joints& j, const Pose&) { DrawTelescope(cr, HandGrip(j, false), brass); };
  Acting a;
  a.idleFace.eyes = Eyes::Open;
  a.idleFace.mouth = Mouth::Smile;
  a.idleFace.gaze = {0.3, -0.6};
  a.singFace.brows = Brows::Raised;
  a.freeGrip = Hand::Fist;
  a.energy = 0.9;
  a.restHandB = {-54, 60};
  return {"astronomer", "Astronomer", k, a, {520, 560, 14}, 1};
}

}  // namespace artgen
