/*
 * Draws headwear, face details, hand-held props and a robe as cairo paths, each built and then
 * passed to Ink, Fill or Stroke. Later shapes cover earlier ones, so the order of the calls
 * decides what lies in front. Head pieces express their shapes as fractions of R and Ry and draw
 * in the caller's current space. Hand props take a Grip, such as HandGrip computes from the
 * joints, move the origin there between cairo_save and cairo_restore, and use fixed units. Some
 * turn with the forearm through At, while others keep their own tilt whatever the arm does.
 */
#include "props.h"

#include <cmath>

namespace artgen {

Grip HandGrip(const Joints& j, bool front) {
  P e = front ? j.elbowF : j.elbowB, w = front ? j.wristF : j.wristB;
  // The angle runs from elbow to wrist with y pointing down, so a forearm hanging straight down
  // gives pi / 2 and one pointing forward gives 0.
  double a = std::atan2(w.y - e.y, w.x - e.x);
  // The offset follows the forearm's angle, which puts the grip in the hand instead of on the
  // wrist joint.
  return {w + Polar(a, 6), a};
}

// ---- head space ----

void DrawCap(Cr cr, double R, double Ry, const Color& crown, const Color& brim) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -R * 0.98, -Ry * 0.2);
  // The control points lie well above the finished crown: halfway along, the curve reaches only
  // about -1.03 Ry. The button drawn last at -1.02 Ry therefore sits on the top, and must move if
  // these points do.
  cairo_curve_to(cr, -R * 1.0, -Ry * 1.25, R * 0.95, -Ry * 1.3, R * 0.92, -Ry * 0.35);
  cairo_close_path(cr);
  Ink(cr, crown);
  PathRoundPolygon(cr, {{R * 0.3, -Ry * 0.45}, {R * 1.55, -Ry * 0.32}, {R * 1.5, -Ry * 0.16}, {R * 0.25, -Ry * 0.22}}, 8);
  Ink(cr, brim);
  cairo_arc(cr, -R * 0.05, -Ry * 1.02, R * 0.1, 0, 2 * kPi);
  Ink(cr, brim, 4);
}

void DrawBeanie(Cr cr, double R, double Ry, const Color& knit, const Color& band, double swing) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -R * 1.02, -Ry * 0.3);
  cairo_curve_to(cr, -R * 1.1, -Ry * 1.4, R * 0.6, -Ry * 1.55, R * 0.98, -Ry * 0.45);
  cairo_close_path(cr);
  Ink(cr, knit);
  // Ribs.
  for (int k = -2; k <= 2; ++k) {
    // The five ribs gather in one path and are stroked together. They draw closer towards the top,
    // from 0.3 R apart to 0.12 R, and lean back by 0.1 R. Their lower ends at -0.5 Ry are hidden
    // by the band, which is why the band is inked afterwards.
    cairo_move_to(cr, k * R * 0.3, -Ry * 0.5);
    cairo_curve_to(cr, k * R * 0.28, -Ry * 0.9, k * R * 0.2, -Ry * 1.1, k * R * 0.12 - R * 0.1, -Ry * 1.2);
  }
  Stroke(cr, knit.Darker(0.2), 3);
  PathRoundPolygon(cr, {{-R * 1.1, -Ry * 0.5}, {R * 1.05, -Ry * 0.62}, {R * 1.08, -Ry * 0.3}, {-R * 1.12, -Ry * 0.16}}, 10);
  Ink(cr, band);
  // Pompom.
  cairo_arc(cr, -R * 0.25 - swing * 6, -Ry * 1.35, R * 0.2, 0, 2 * kPi);
  Ink(cr, band);
}

void DrawStrawHat(Cr cr, double R, double Ry, const Color& straw, const Color& band) {
  // The brim goes first so that the crown covers its middle; the band then hides the crown's
  // straight lower edge.
  PathEllipse(cr, R * 0.05, -Ry * 0.55, R * 1.75, Ry * 0.32, -0.06);
  Ink(cr, straw);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -R * 0.75, -Ry * 0.6);
  cairo_curve_to(cr, -R * 0.8, -Ry * 1.45, R * 0.8, -Ry * 1.5, R * 0.8, -Ry * 0.68);
  cairo_close_path(cr);
  Ink(cr, straw);
  PathRoundPolygon(cr, {{-R * 0.78, -Ry * 0.86}, {R * 0.8, -Ry * 0.94}, {R * 0.8, -Ry * 0.7}, {-R * 0.76, -Ry * 0.62}}, 6);
  Ink(cr, band, 4);
  // Weave marks on the brim.
  for (int k = -5; k <= 5; ++k) {
    // The marks run from -1.5 R to 1.5 R, which stays inside the brim's half-width of 1.75 R.
    cairo_move_to(cr, k * R * 0.3, -Ry * 0.42);
    cairo_line_to(cr, k * R * 0.3 + R * 0.06, -Ry * 0.32);
  }
  Stroke(cr, straw.Darker(0.25), 2.5);
}

void DrawSouwester(Cr cr, double R, double Ry, const Color& oil) {
  cairo_new_sub_path(cr);
  // The outline starts at the low back tip of the brim, climbs over the crown to the raised front
  // tip at 1.45 R, and returns underneath. The last curve must end on this same point for the
  // shape to close without an extra edge.
  cairo_move_to(cr, -R * 1.5, Ry * 0.05);
  cairo_curve_to(cr, -R * 1.3, -Ry * 0.4, -R * 1.1, -Ry * 0.5, -R * 0.9, -Ry * 0.5);
  cairo_curve_to(cr, -R * 0.9, -Ry * 1.45, R * 0.9, -Ry * 1.45, R * 0.9, -Ry * 0.55);
  cairo_curve_to(cr, R * 1.2, -Ry * 0.6, R * 1.4, -Ry * 0.5, R * 1.45, -Ry * 0.4);
  cairo_curve_to(cr, R * 1.0, -Ry * 0.25, -R * 0.8, -Ry * 0.3, -R * 1.5, Ry * 0.05);
  cairo_close_path(cr);
  Ink(cr, oil);
  // The crease follows the foot of the crown and so separates it from the brim, as both belong to
  // one filled shape.
  cairo_move_to(cr, -R * 0.88, -Ry * 0.62);
  cairo_curve_to(cr, -R * 0.3, -Ry * 0.72, R * 0.4, -Ry * 0.74, R * 0.88, -Ry * 0.66);
  Stroke(cr, oil.Darker(0.3), 4);
  cairo_move_to(cr, -R * 0.2, -Ry * 1.1);
  cairo_curve_to(cr, R * 0.1, -Ry * 1.15, R * 0.4, -Ry * 1.05, R * 0.55, -Ry * 0.9);
  Stroke(cr, kWhite.Alpha(0.5), 5);
}

void DrawSailorCap(Cr cr, double R, double Ry, const Color& white, const Color& band) {
  PathRoundPolygon(cr, {{-R * 0.85, -Ry * 0.62}, {-R * 1.0, -Ry * 1.2}, {R * 1.05, -Ry * 1.32}, {R * 0.88, -Ry * 0.72}}, 14);
  Ink(cr, white);
  PathRoundPolygon(cr, {{-R * 0.9, -Ry * 0.9}, {R * 0.93, -Ry * 1.0}, {R * 0.9, -Ry * 0.7}, {-R * 0.86, -Ry * 0.6}}, 5);
  Ink(cr, band);
  // Inked after the band so that the peak overlaps its front edge.
  PathRoundPolygon(cr, {{R * 0.2, -Ry * 0.7}, {R * 1.3, -Ry * 0.62}, {R * 1.25, -Ry * 0.48}, {R * 0.15, -Ry * 0.55}}, 6);
  Ink(cr, kInk.Lighter(0.15));
  // Anchor badge.
  cairo_arc(cr, R * 0.2, -Ry * 0.84, R * 0.12, 0, 2 * kPi);
  Ink(cr, Color::Hex(0xffd54a), 3);
}

void DrawGlasses(Cr cr, double R, double Ry, const Color& frame, bool round) {
  // The face centre sits forward of the head centre because the head is seen partly turned.
  // DrawFreckles uses the same point, so keep the two equal.
  const P fc{R * 0.24, Ry * 0.06};
  P farEye = fc + P{-R * 0.3, -Ry * 0.06}, nearEye = fc + P{R * 0.28, -Ry * 0.06};
  for (int k = 0; k < 2; ++k) {
    P e = k ? nearEye : farEye;
    // The far lens is narrower, for perspective. The bridge and the side arm below repeat 0.19 and
    // 0.22 to start exactly at the lens edges, so these numbers have to change together.
    double rx = R * (k ? 0.22 : 0.19), ry = Ry * 0.25;
    if (round) PathEllipse(cr, e.x, e.y, rx, ry);
    else PathRoundRect(cr, e.x - rx, e.y - ry * 0.85, rx * 2, ry * 1.7, 6);
    SetColor(cr, Color::Hex(0xcfefff, 0.25));
    // Filling with preserve keeps the outline for the dark stroke. That stroke uses the path up,
    // so it is built again for the frame colour; 4 units over 8 leave a dark edge of 2 on either
    // side.
    cairo_fill_preserve(cr);
    Stroke(cr, kInk, 8);
    if (round) PathEllipse(cr, e.x, e.y, rx, ry);
    else PathRoundRect(cr, e.x - rx, e.y - ry * 0.85, rx * 2, ry * 1.7, 6);
    Stroke(cr, frame, 4);
  }
  // With the eyes at -0.06 R and 0.52 R, the bridge spans 0.13 R to 0.30 R. The second line is the
  // arm running back from the far lens.
  cairo_move_to(cr, farEye.x + R * 0.19, farEye.y);
  cairo_line_to(cr, nearEye.x - R * 0.22, nearEye.y);
  cairo_move_to(cr, farEye.x - R * 0.19, farEye.y);
  cairo_line_to(cr, -R * 0.45, Ry * 0.0);
  Stroke(cr, kInk, 5);
}

void DrawGoggles(Cr cr, double R, double Ry, const Color& strap, const Color& lens) {
  cairo_move_to(cr, -R * 1.0, -Ry * 0.45);
  cairo_curve_to(cr, -R * 0.3, -Ry * 0.75, R * 0.5, -Ry * 0.8, R * 1.0, -Ry * 0.6);
  Stroke(cr, kInk, 16);
  // The same curve is traced twice: a strap 10 wide over ink 16 wide leaves an outline of 3 on
  // either side. Both copies need the same points or the outline becomes uneven.
  cairo_move_to(cr, -R * 1.0, -Ry * 0.45);
  cairo_curve_to(cr, -R * 0.3, -Ry * 0.75, R * 0.5, -Ry * 0.8, R * 1.0, -Ry * 0.6);
  Stroke(cr, strap, 10);
  // Each eyepiece is layered from the back: metal rim, lens, then a small highlight up and to the
  // left. The centres are 0.54 R apart and the rims 0.4 R wide, so a gap remains between them.
  for (double x : {-R * 0.02, R * 0.52}) {
    cairo_arc(cr, x, -Ry * 0.7, R * 0.2, 0, 2 * kPi);
    Ink(cr, Color::Hex(0x6b7384));
    cairo_arc(cr, x, -Ry * 0.7, R * 0.13, 0, 2 * kPi);
    Ink(cr, lens, 3);
    cairo_arc(cr, x - R * 0.05, -Ry * 0.75, R * 0.04, 0, 2 * kPi);
    Fill(cr, kWhite.Alpha(0.8));
  }
}

void DrawMoustache(Cr cr, double R, double Ry, const Color& hair) {
  // All points are relative to this one under the nose, so moving it moves the whole moustache.
  // The front half reaches 0.46 R and the back half 0.42 R.
  P m{R * 0.3, Ry * 0.42};
  cairo_new_sub_path(cr);
  cairo_move_to(cr, m.x, m.y - Ry * 0.08);
  cairo_curve_to(cr, m.x + R * 0.2, m.y - Ry * 0.16, m.x + R * 0.38, m.y - Ry * 0.02, m.x + R * 0.46, m.y + Ry * 0.12);
  cairo_curve_to(cr, m.x + R * 0.3, m.y + Ry * 0.05, m.x + R * 0.12, m.y + Ry * 0.08, m.x, m.y + Ry * 0.04);
  cairo_curve_to(cr, m.x - R * 0.12, m.y + Ry * 0.08, m.x - R * 0.3, m.y + Ry * 0.05, m.x - R * 0.42, m.y + Ry * 0.12);
  cairo_curve_to(cr, m.x - R * 0.36, m.y - Ry * 0.02, m.x - R * 0.2, m.y - Ry * 0.16, m.x, m.y - Ry * 0.08);
  cairo_close_path(cr);
  Ink(cr, hair, 5);
}

void DrawBeard(Cr cr, double R, double Ry, const Color& hair, double size) {
  // Size lengthens only the lower edge: the lowest point goes from 1.15 Ry at size 0 to 1.65 Ry at
  // size 1. The points from 0.95 R onwards run back along the upper edge and do not depend on
  // size, so the face above stays uncovered.
  std::vector<P> pts = {{-R * 0.55, Ry * 0.05}, {-R * 0.5, Ry * (0.7 + 0.3 * size)}, {-R * 0.1, Ry * (1.05 + 0.45 * size)},
                        {R * 0.35, Ry * (1.15 + 0.5 * size)}, {R * 0.75, Ry * (0.85 + 0.3 * size)},
                        {R * 0.95, Ry * 0.3}, {R * 0.8, Ry * 0.45}, {R * 0.5, Ry * 0.52}, {R * 0.1, Ry * 0.5},
                        {-R * 0.2, Ry * 0.3}};
  PathSmooth(cr, pts, true, 0.9);
  Ink(cr, hair);
  for (int k = 0; k < 4; ++k) {
    double x = -R * 0.2 + k * R * 0.25;
    // Alternate strands start at 0.75 and 0.85 Ry so that they do not line up, and their ends
    // follow size along with the beard.
    cairo_move_to(cr, x, Ry * (0.75 + 0.1 * (k % 2)));
    cairo_curve_to(cr, x + R * 0.05, Ry * 0.95, x, Ry * (1.05 + 0.3 * size), x - R * 0.05, Ry * (1.0 + 0.3 * size));
  }
  Stroke(cr, hair.Darker(0.25), 3);
}

// ---- hand props ----

namespace {
// Translating before rotating makes the prop turn about the hand. With extra at kPi, as the
// callers here pass it, local +y points opposite to g.angle: for an arm hanging down (pi / 2) the
// rotation is pi and +y points up the picture. The transform stays in force, so callers must save
// and restore around it.
void At(Cr cr, Grip g, double extra = 0) {
  cairo_translate(cr, g.at.x, g.at.y);
  cairo_rotate(cr, g.angle - kPi / 2 + extra);  // prop "up" (-y) continues the forearm
}
}  // namespace

void DrawBaton(Cr cr, Grip g) {
  cairo_save(cr);
  At(cr, g, kPi);
  // The shaft starts at 10 and the handle, inked second, reaches 14, so the handle hides the
  // joint.
  PathCapsule(cr, {0, 10}, 7, {0, 80}, 2.5);
  Ink(cr, Color::Hex(0xfff4de), 4);
  PathCapsule(cr, {0, -8}, 9, {0, 14}, 8);
  Ink(cr, Color::Hex(0x8a4b2a), 4);
  cairo_restore(cr);
}

void DrawSpatula(Cr cr, Grip g) {
  cairo_save(cr);
  At(cr, g, kPi);
  // Handle, neck and blade each overlap the one before by 4 units (44 to 48 and 64 to 68), leaving
  // no gap under the rounded corners.
  PathRoundRect(cr, -6, -12, 12, 60, 5);
  Ink(cr, Color::Hex(0x7a4a2c), 5);
  PathRoundRect(cr, -3, 44, 6, 24, 2);
  Ink(cr, Color::Hex(0xa9b1c2), 4);
  PathRoundRect(cr, -22, 64, 44, 40, 8);
  Ink(cr, Color::Hex(0xc9d0dc), 5);
  for (int k = -1; k <= 1; ++k) {
    cairo_move_to(cr, k * 11, 72);
    cairo_line_to(cr, k * 11, 94);
  }
  Stroke(cr, kInk, 4);
  cairo_restore(cr);
}

void DrawLanternPole(Cr cr, Grip g, const Color& paper, double swing) {
  cairo_save(cr);
  cairo_translate(cr, g.at.x, g.at.y);
  // The pole stands upright whatever the arm does, the lantern hangs from its tip.
  PathRoundRect(cr, -5, -170, 10, 240, 5);
  Ink(cr, Color::Hex(0x5a2d1e), 5);
  PathCapsule(cr, {0, -170}, 4, {38, -182}, 4);
  Ink(cr, Color::Hex(0x5a2d1e), 4);
  // A swing of 1 turns the lantern by 0.15 radians, roughly 9 degrees. The origin is moved to the
  // tip of the arm first, so cord, body and tassel swing together from that point.
  double sw = swing * 0.15;
  cairo_translate(cr, 40, -178);
  cairo_rotate(cr, sw);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, 16);
  Stroke(cr, kInk, 3);
  PathEllipse(cr, 0, 48, 28, 34);
  // The outline is kept before Ink so that it can serve again as a clip. The copy holds user-space
  // coordinates, so the transform must not change between here and cairo_append_path. It belongs
  // to this function and is destroyed below.
  cairo_path_t* body = cairo_copy_path(cr);
  Ink(cr, paper);
  cairo_save(cr);
  cairo_append_path(cr, body);
  cairo_clip(cr);
  for (int k = -2; k <= 2; ++k) {
    // The outer ribs bulge to 29.5 at mid-height while the body is 28 wide, so the clip is what
    // trims them. The inner restore lifts it before the caps and tassel, which reach outside the
    // body.
    cairo_move_to(cr, k * 11, 14);
    cairo_curve_to(cr, k * 16, 40, k * 16, 56, k * 11, 82);
  }
  Stroke(cr, paper.Darker(0.25), 2.5);
  PathEllipse(cr, -8, 38, 8, 14);
  Fill(cr, Color::Hex(0xfff2a8, 0.7));
  cairo_restore(cr);
  cairo_path_destroy(body);
  PathRoundRect(cr, -14, 12, 28, 8, 3);
  Ink(cr, Color::Hex(0xffc93a), 3.5);
  PathRoundRect(cr, -14, 78, 28, 8, 3);
  Ink(cr, Color::Hex(0xffc93a), 3.5);
  cairo_move_to(cr, 0, 86);
  cairo_line_to(cr, 0, 108);
  Stroke(cr, Color::Hex(0xffc93a), 4);
  cairo_restore(cr);
}

void DrawSkateboard(Cr cr, Grip g, const Color& deck) {
  cairo_save(cr);
  cairo_translate(cr, g.at.x, g.at.y);
  // A fixed tilt of about 14 degrees; g.angle is not used, so the board does not turn with the
  // arm.
  cairo_rotate(cr, -0.25);
  PathRoundRect(cr, -22, -70, 44, 150, 22);
  Ink(cr, deck);
  PathRoundRect(cr, -16, -50, 32, 110, 16);
  Fill(cr, deck.Lighter(0.25));
  // The deck runs from -70 to 80, which puts its middle at 5.
  PathStar(cr, {0, 5}, 14, 6, 5);
  Ink(cr, Color::Hex(0xffe14d), 3);
  for (double y : {-48.0, 58.0}) {
    for (double x : {-28.0, 28.0}) {
      // Wheels reach in to 20 while the deck's edge is at 22, so they overlap it slightly and stay
      // attached.
      cairo_arc(cr, x, y, 8, 0, 2 * kPi);
      Ink(cr, Color::Hex(0xfff0c0), 4);
    }
  }
  cairo_restore(cr);
}

void DrawWateringCan(Cr cr, Grip g, const Color& tin) {
  cairo_save(cr);
  cairo_translate(cr, g.at.x, g.at.y);
  // Hangs from the handle.
  cairo_arc(cr, 0, 14, 18, kPi, 2 * kPi);
  Stroke(cr, kInk, 12);
  cairo_arc(cr, 0, 14, 18, kPi, 2 * kPi);
  Stroke(cr, tin.Darker(0.15), 6);
  // The spout goes before the body, whose outline then covers the place where they meet at x = 34.
  PathRoundPolygon(cr, {{34, 34}, {70, 0}, {76, 8}, {40, 46}}, 4);
  Ink(cr, tin, 5);
  PathEllipse(cr, 73, 4, 8, 12, 0.8);
  Ink(cr, tin.Darker(0.2), 4);
  PathRoundRect(cr, -34, 14, 68, 56, 12);
  Ink(cr, tin);
  cairo_move_to(cr, -28, 30);
  cairo_line_to(cr, 28, 30);
  Stroke(cr, tin.Darker(0.25), 4);
  cairo_restore(cr);
}

void DrawStormLantern(Cr cr, Grip g, const Color& glass) {
  cairo_save(cr);
  cairo_translate(cr, g.at.x, g.at.y);
  cairo_arc(cr, 0, 8, 12, kPi, 2 * kPi);
  Stroke(cr, kInk, 5);
  // Glow.
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 48, 4, 0, 48, 70);
  cairo_pattern_add_color_stop_rgba(p, 0, glass.r, glass.g, glass.b, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, glass.r, glass.g, glass.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 48, 70, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  PathRoundRect(cr, -20, 8, 40, 12, 4);
  Ink(cr, Color::Hex(0x3d4452), 4);
  PathRoundRect(cr, -17, 20, 34, 46, 10);
  Ink(cr, glass, 5);
  PathEllipse(cr, 0, 46, 6, 10);
  Fill(cr, kWhite);
  cairo_move_to(cr, -17, 43);
  cairo_line_to(cr, 17, 43);
  Stroke(cr, kInk.Alpha(0.6), 3);
  PathRoundRect(cr, -22, 64, 44, 12, 4);
  Ink(cr, Color::Hex(0x3d4452), 4);
  cairo_restore(cr);
}

void DrawHammer(Cr cr, Grip g) {
  cairo_save(cr);
  At(cr, g, kPi);
  PathRoundRect(cr, -7, -20, 14, 110, 6);
  Ink(cr, Color::Hex(0x8a5a34), 5);
  // The head starts at 80 and the handle ends at 90, so the head covers the end of the handle.
  PathRoundPolygon(cr, {{-34, 80}, {30, 80}, {40, 86}, {40, 112}, {30, 118}, {-34, 118}}, 6);
  Ink(cr, Color::Hex(0x59606e));
  cairo_move_to(cr, -26, 88);
  cairo_line_to(cr, 24, 88);
  Stroke(cr, kWhite.Alpha(0.4), 4);
  cairo_restore(cr);
}

void DrawTelescope(Cr cr, Grip g, const Color& brass) {
  cairo_save(cr);
  cairo_translate(cr, g.at.x, g.at.y);
  // Points +x upwards by about 52 degrees, whatever the arm's angle. The tubes are laid along x,
  // each starting 4 units before the previous one ends and each wider than it: 18, 24, 32 and 38.
  cairo_rotate(cr, -0.9);
  PathRoundRect(cr, -40, -9, 44, 18, 5);
  Ink(cr, brass.Darker(0.15), 5);
  PathRoundRect(cr, 0, -12, 50, 24, 5);
  Ink(cr, brass, 5);
  PathRoundRect(cr, 46, -16, 44, 32, 6);
  Ink(cr, Color::Hex(0x4b3f7a), 5);
  PathRoundRect(cr, 86, -19, 10, 38, 3);
  Ink(cr, brass, 4);
  cairo_move_to(cr, 52, -8);
  cairo_line_to(cr, 82, -8);
  Stroke(cr, kWhite.Alpha(0.5), 4);
  cairo_restore(cr);
}

void DrawRobe(Cr cr, const Joints& j, const Build& b, const Color& cloth, const Color& trim, double length,
              double flare) {
  // The waist follows part of the body's lean, while the hem below stays level.
  P right = Rot({1, 0}, j.lean * 0.4);
  double top = b.hipW + b.thighR + 4;
  // The lower ankle decides, so a raised foot does not lift the hem. With the hip at 100, that
  // ankle at 200 and length 0.5, the hem is at 100 + (200 - 14 - 100) * 0.5 = 143.
  double hemY = j.hip.y + (std::max(j.ankleF.y, j.ankleB.y) - 14 - j.hip.y) * length;
  // A short skirt stays centred under the hip; the longer it is, the more its hem follows the
  // midpoint between the feet.
  double cx = (j.ankleF.x + j.ankleB.x) / 2 * length + j.hip.x * (1 - length);
  // At flare 1 the hem is wider than the waist by 46 per side at length 1 and by 33 at length 0.5;
  // at flare 0 both are equally wide.
  double half = top + (20 + 26 * length) * flare;
  P tl = j.hip - right * top + P{0, -10}, tr = j.hip + right * top + P{0, -10};
  P bl{cx - half, hemY}, br{cx + half, hemY};
  cairo_new_sub_path(cr);
  cairo_move_to(cr, tl.x, tl.y);
  cairo_line_to(cr, tr.x, tr.y);
  cairo_curve_to(cr, tr.x + 10 * flare, (tr.y + br.y) / 2, br.x, br.y - 20, br.x, br.y);
  cairo_curve_to(cr, br.x - half * 0.5, br.y + 8, bl.x + half * 0.5, bl.y + 8, bl.x, bl.y);
  cairo_curve_to(cr, bl.x, bl.y - 20, tl.x - 10 * flare, (tl.y + bl.y) / 2, tl.x, tl.y);
  cairo_close_path(cr);
  // One outline serves three times: for the cloth, as the clip for trim and fold, and for the ink
  // line. The line comes last, after the clip is lifted, so that the trim cannot cover it and its
  // full width shows.
  cairo_path_t* shape = cairo_copy_path(cr);
  SetColor(cr, cloth);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_append_path(cr, shape);
  cairo_clip(cr);
  // Deliberately larger than the hem, 60 to each side and 24 below; the clip cuts it to the robe's
  // curved edge.
  cairo_rectangle(cr, bl.x - 60, hemY - 16, br.x - bl.x + 120, 40);
  Fill(cr, trim);
  cairo_move_to(cr, bl.x - 60, hemY - 16);
  cairo_line_to(cr, br.x + 60, hemY - 16);
  Stroke(cr, kInk, 4);
  // A fold down the middle.
  cairo_move_to(cr, j.hip.x + 4, j.hip.y + 10);
  cairo_curve_to(cr, cx + 8, (j.hip.y + hemY) / 2, cx - 6, hemY - 30, cx + 2, hemY - 16);
  Stroke(cr, cloth.Darker(0.25), 4);
  cairo_restore(cr);
  cairo_append_path(cr, shape);
  Stroke(cr, kInk, kLine);
  cairo_path_destroy(shape);
}

void DrawFreckles(Cr cr, double R, double Ry) {
  const P fc{R * 0.24, Ry * 0.06};
  for (int k = 0; k < 6; ++k) {
    // The remainder cycles through 0, 1, 2, which staggers the heights, while x runs evenly from
    // -0.3 R to 0.3 R about the face centre.
    double x = fc.x + (k - 2.5) * R * 0.12, y = fc.y + Ry * 0.2 + ((k * 7) % 3) * Ry * 0.035;
    cairo_arc(cr, x, y, 2.6, 0, 2 * kPi);
  }
  Fill(cr, Color::Hex(0xb0603a, 0.7));
}

void DrawStripes(Cr cr, double y0, double y1, int count, const Color& c) {
  // Gaps and bands are equally high and a gap comes first. Three bands from 0 to 60 give h = 10
  // and fill 10 to 20, 30 to 40 and 50 to 60. The width of 800 counts on the caller's clip to trim
  // it.
  double h = (y1 - y0) / (count * 2);
  for (int k = 0; k < count; ++k) {
    cairo_rectangle(cr, -400, y0 + (2 * k + 1) * h, 800, h);
  }
  Fill(cr, c);
}

}  // namespace artgen
