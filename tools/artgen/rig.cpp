/*
 * Turns a few pose numbers into joint positions and paints a cartoon figure from them with cairo.
 * Both figure-drawing entry points first call Solve, whose Joints then feed the leg, arm and head
 * painters and the character's hooks. Everything is built facing +x with y growing downwards, and
 * facing left is only a mirrored transform. Depth comes purely from paint order, so moving a call
 * changes what covers what.
 */
#include "rig.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Two-bone IK: the joint between root and target for bones l1, l2; `bend` picks the side.
P SolveJoint(P root, P& target, double l1, double l2, double bend) {
  P d = target - root;
  double dist = Len(d);
  // The reach stays just short of straight and just over fully folded, so the triangle never
  // collapses. Two 59-unit arm bones allow 1 to 117.5.
  double lo = std::fabs(l1 - l2) + 1, hi = l1 + l2 - 0.5;
  double cd = std::clamp(dist, lo, hi);
  // A target sitting on the root has no direction, so straight down is assumed. cd is already
  // clamped to lo by now, so setting dist to 1 only avoids dividing by zero.
  if (dist < 1e-6) d = {0, 1}, dist = 1;
  // target is a reference, so the caller's wrist or ankle is pulled onto the reachable point and
  // the limb still ends at its hand or foot.
  target = root + d * (cd / dist);
  double base = std::atan2(d.y, d.x);
  // The law of cosines gives the angle at the root between the first bone and the line to the
  // target. With 59-unit bones and a hand at (40, -30), the distance is 50 and the cosine 2500 /
  // 5900, about 65 degrees. The line points 37 degrees up, so bend 1 puts the elbow 28 degrees
  // below horizontal. The clamp keeps rounding from pushing acos out of its domain.
  double a = std::acos(std::clamp((l1 * l1 + cd * cd - l2 * l2) / (2 * l1 * cd), -1.0, 1.0));
  return root + Polar(base + bend * a, l1);
}

double Angle(P from, P to) { return std::atan2(to.y - from.y, to.x - from.x); }

}  // namespace

// Works outwards from the hip, sets the limb ends from the pose, then lets SolveJoint fill in
// knees and elbows. Hands are relative to their shoulder and move with a leaning body, while feet
// are relative to the ground and stay planted.
Joints Solve(const Look& look, const Pose& pose) {
  const Build& b = look.build;
  Joints j;
  const double ankleY = -b.footH * 0.45;
  j.lean = pose.lean;
  // Standing uses 95 percent of the leg, which leaves a slight knee bend. With the default build
  // the ankle is at -9.9 and the hip at -135.3.
  j.hip = P{0, ankleY - b.legLen * 0.95} + pose.hip;
  P up = Rot({0, -1}, pose.lean), right = Rot({1, 0}, pose.lean);
  j.neck = j.hip + up * (b.torsoLen * pose.stretch);
  j.shoulderF = j.neck + right * (b.shoulderW * 0.66) - up * 12;
  j.shoulderB = j.neck - right * (b.shoulderW * 0.66) - up * 12;
  P hipRight = Rot({1, 0}, pose.lean * 0.35);
  j.hipF = j.hip + hipRight * b.hipW;
  j.hipB = j.hip - hipRight * b.hipW;
  j.ankleF = {pose.footF.x, ankleY + pose.footF.y};
  j.ankleB = {pose.footB.x, ankleY + pose.footB.y};
  // The ankles must be set before this, as SolveJoint reads them and may move them. With y
  // downwards, a bend of -1 turns a hanging thigh towards +x, so both knees point forward.
  j.kneeF = SolveJoint(j.hipF, j.ankleF, b.legLen / 2, b.legLen / 2, -1);
  j.kneeB = SolveJoint(j.hipB, j.ankleB, b.legLen / 2, b.legLen / 2, -1);
  j.wristF = j.shoulderF + pose.handF;
  j.wristB = j.shoulderB + pose.handB;
  j.elbowF = SolveJoint(j.shoulderF, j.wristF, b.armLen / 2, b.armLen / 2, pose.elbowF);
  j.elbowB = SolveJoint(j.shoulderB, j.wristB, b.armLen / 2, b.armLen / 2, pose.elbowB);
  j.headAngle = pose.lean * 0.5 + pose.headTilt;
  j.head = j.neck + Rot({0, -(b.neck + b.headRy * 0.86)}, j.headAngle) + pose.headShift;

  // Torso: shoulders to just below the hip joints, so the legs come out from under it.
  double len = b.torsoLen * pose.stretch;
  P down = up * -1;
  P waist = j.hip + up * (len * 0.42);
  P bottom = j.hip + down * (b.thighR + 6);
  // The corners run clockwise on screen from the back shoulder. belly is added only on the +x
  // side, so the figure bulges forwards.
  j.torso = {j.neck - right * b.shoulderW,
             j.neck + right * b.shoulderW,
             waist + right * (b.waistW + b.belly),
             bottom + right * (b.hipW + b.thighR + 3),
             bottom - right * (b.hipW + b.thighR + 3),
             waist - right * b.waistW};
  return j;
}

void DrawDrop(Cr cr, P at, double size, const Color& c) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, at.x, at.y - size * 1.6);
  cairo_curve_to(cr, at.x + size * 0.5, at.y - size * 0.7, at.x + size, at.y - size * 0.2, at.x + size, at.y + size * 0.25);
  // With y downwards, 0 to pi is the lower half of the circle. It begins exactly where the curve
  // before it ends, so no joining line appears.
  cairo_arc(cr, at.x, at.y + size * 0.25, size, 0, kPi);
  cairo_curve_to(cr, at.x - size, at.y - size * 0.2, at.x - size * 0.5, at.y - size * 0.7, at.x, at.y - size * 1.6);
  cairo_close_path(cr);
  Ink(cr, c, 3.5);
}

void DrawMic(Cr cr, P at, double angle, double scale) {
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, scale, scale);
  // Handle runs "down" (+y) from the hand, the head sits above it.
  PathRoundRect(cr, -7, -30, 14, 62, 6);
  Ink(cr, Color::Hex(0x3a3f4f), 5);
  PathRoundRect(cr, -8.5, -34, 17, 10, 3);
  Ink(cr, Color::Hex(0x8c93a6), 4);
  cairo_arc(cr, 0, -46, 15, 0, 2 * kPi);
  Ink(cr, Color::Hex(0xb9c0cf), 5);
  // Grille.
  cairo_save(cr);
  cairo_arc(cr, 0, -46, 12, 0, 2 * kPi);
  // The clip circle is smaller than the ball and keeps the mesh off its outline. The inner save
  // and restore drop the clip again before the highlight.
  cairo_clip(cr);
  for (int k = -2; k <= 2; ++k) {
    cairo_move_to(cr, k * 6, -62);
    cairo_line_to(cr, k * 6, -30);
    cairo_move_to(cr, -16, -46 + k * 6);
    cairo_line_to(cr, 16, -46 + k * 6);
  }
  Stroke(cr, Color::Hex(0x6a7184), 1.8);
  cairo_restore(cr);
  PathEllipse(cr, -5, -52, 4, 3, -0.5);
  Fill(cr, kWhite.Alpha(0.8));
  cairo_restore(cr);
}

// The origin is the given point and +x continues along the angle, with shapes scaled from handR.
// Parts are painted back to front, so the open hand's thumb comes before the palm that covers its
// root.
void DrawHand(Cr cr, const Look& look, P at, double angle, Hand grip) {
  const double r = look.build.handR;
  Color skin = look.skin;
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, angle);
  switch (grip) {
    case Hand::Open:
      // Mitten: palm along the forearm with a thumb.
      PathEllipse(cr, r * 0.2, -r * 0.75, r * 0.38, r * 0.6, -0.5);
      Ink(cr, skin, look.line * 0.75);
      PathEllipse(cr, r * 0.55, 0, r * 1.15, r * 0.85);
      Ink(cr, skin, look.line * 0.75);
      cairo_move_to(cr, r * 0.9, -r * 0.35);
      cairo_line_to(cr, r * 1.4, -r * 0.3);
      cairo_move_to(cr, r * 0.9, r * 0.3);
      cairo_line_to(cr, r * 1.4, r * 0.3);
      Stroke(cr, kInk, 3);
      break;
    case Hand::Point:
      PathCapsule(cr, {r * 0.4, -r * 0.3}, r * 0.34, {r * 1.9, -r * 0.3}, r * 0.3);
      Ink(cr, skin, look.line * 0.7);
      cairo_arc(cr, r * 0.2, 0, r, 0, 2 * kPi);
      Ink(cr, skin, look.line * 0.75);
      break;
    default:
      cairo_arc(cr, r * 0.15, 0, r, 0, 2 * kPi);
      Ink(cr, skin, look.line * 0.75);
      // Knuckle line and thumb.
      cairo_arc(cr, r * 0.25, 0, r * 0.55, -0.9, 0.9);
      Stroke(cr, kInk.Alpha(0.7), 2.5);
      break;
  }
  cairo_restore(cr);
}

namespace {

void DrawLeg(Cr cr, const Look& look, P hipJ, P knee, P ankle, int facing) {
  const Build& b = look.build;
  Color legs = look.legs.a > 0 ? look.legs : look.bottom;
  // An alpha of 0 means unset: the lower leg then takes the trouser colour, or the skin colour
  // with shorts. A set legs colour wins in both cases.
  Color lower = look.shorts ? (look.legs.a > 0 ? look.legs : look.skin) : legs;
  Limb(cr, {hipJ, knee, ankle}, {b.thighR, b.shinR, b.shinR * 0.85}, lower, look.line);
  if (look.shorts) {
    P hem = Lerp(hipJ, knee, 0.85);
    Limb(cr, {hipJ, hem}, {b.thighR + 2, b.thighR * 0.95 + 2}, look.bottom, look.line);
  } else {
    // Trouser cuff.
    P dir = ankle - knee;
    double l = Len(dir);
    // The floor of 1 keeps a zero-length shin from dividing by zero.
    P n = dir * (1 / std::max(l, 1.0));
    P c = ankle - n * 8;
    P side{-n.y, n.x};
    cairo_move_to(cr, c.x + side.x * (b.shinR + 1), c.y + side.y * (b.shinR + 1));
    cairo_line_to(cr, c.x - side.x * (b.shinR + 1), c.y - side.y * (b.shinR + 1));
    Stroke(cr, kInk.Alpha(0.55), 3);
  }
  // Shoe: toe forward (+x local; the caller's mirror turns it).
  (void)facing;
  double fl = b.footLen, fh = b.footH;
  P a = ankle;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, a.x - fl * 0.38, a.y - fh * 0.45);
  cairo_curve_to(cr, a.x - fl * 0.1, a.y - fh * 0.8, a.x + fl * 0.45, a.y - fh * 0.6, a.x + fl * 0.8, a.y - fh * 0.05);
  cairo_curve_to(cr, a.x + fl * 1.0, a.y + fh * 0.25, a.x + fl * 0.95, a.y + fh * 0.55, a.x + fl * 0.7, a.y + fh * 0.55);
  cairo_line_to(cr, a.x - fl * 0.4, a.y + fh * 0.55);
  cairo_curve_to(cr, a.x - fl * 0.55, a.y + fh * 0.5, a.x - fl * 0.55, a.y - fh * 0.3, a.x - fl * 0.38, a.y - fh * 0.45);
  cairo_close_path(cr);
  Ink(cr, look.shoes, look.line);
  // Sole.
  cairo_move_to(cr, a.x - fl * 0.45, a.y + fh * 0.3);
  cairo_line_to(cr, a.x + fl * 0.85, a.y + fh * 0.3);
  Stroke(cr, look.shoes.Lighter(0.6), 4);
}

void DrawArm(Cr cr, const Look& look, P shoulder, P elbow, P wrist, Hand grip, double itemAngle, bool front,
             const Pose& pose, const Joints& j) {
  const Build& b = look.build;
  Color sleeve = look.sleeve.a > 0 ? look.sleeve : look.top;
  if (!front && look.itemB) look.itemB(cr, look, j, pose);
  Limb(cr, {shoulder, elbow, wrist}, {b.armR, b.foreR, b.foreR * 0.9}, look.shortSleeves ? look.skin : sleeve,
       look.line);
  if (look.shortSleeves) {
    P hem = Lerp(shoulder, elbow, 0.7);
    Limb(cr, {shoulder, hem}, {b.armR + 3, b.armR + 2}, sleeve, look.line);
  }
  double ang = Angle(elbow, wrist);
  if (grip == Hand::Mic) {
    // The fist is painted after the microphone so that it closes around the handle. The hand
    // follows the forearm, while the microphone keeps the pose's own angle.
    DrawMic(cr, wrist + Polar(ang, 6), itemAngle);
    DrawHand(cr, look, wrist + Polar(ang, 6), ang, Hand::Fist);
  } else {
    DrawHand(cr, look, wrist + Polar(ang, 4), ang, grip);
  }
  if (front && look.itemF) look.itemF(cr, look, j, pose);
}

void DrawHead(Cr cr, const Look& look, const Joints& j, const Pose& pose) {
  const Build& b = look.build;
  const double R = b.headR, Ry = b.headRy;
  cairo_save(cr);
  cairo_translate(cr, j.head.x, j.head.y);
  cairo_rotate(cr, j.headAngle);
  if (look.hairBack) look.hairBack(cr, look, j, pose);
  if (look.ears) {
    // Ear on the far side of the face.
    PathEllipse(cr, -R * 0.5, Ry * 0.12, R * 0.2, Ry * 0.26);
    Ink(cr, look.skin, look.line * 0.8);
    cairo_arc(cr, -R * 0.5, Ry * 0.12, R * 0.09, 0, 2 * kPi);
    Fill(cr, look.skin.Darker(0.18));
  }
  if (look.boxHead) {
    PathRoundRect(cr, -R, -Ry, 2 * R, 2 * Ry, R * 0.3);
  } else {
    // Skull and cheek: fuller towards the face.
    std::vector<P> head;
    for (int k = 0; k < 16; ++k) {
      double a = k * 2 * kPi / 16;
      P p{std::cos(a) * R, std::sin(a) * Ry};
      // Only the lower front quarter grows. With the default head, the point at 45 degrees moves
      // from (42.4, 39.6) to (45.8, 43.6).
      if (p.x > 0 && p.y > 0) p = p + P{p.x * 0.08, p.y * 0.1};  // cheek and chin
      if (p.y < 0) p.y *= 0.98;
      head.push_back(p);
    }
    PathSmooth(cr, head, true);
  }
  // Filling and stroking consume cairo's current path, so the outline is kept and appended again
  // for later steps. The copy belongs to this function, which must destroy it.
  cairo_path_t* shape = cairo_copy_path(cr);
  SetColor(cr, look.skin);
  cairo_fill(cr);
  cairo_append_path(cr, shape);
  ShadeInside(cr, look.skin.Darker(0.12), R * 0.12, -Ry * 0.1);
  cairo_append_path(cr, shape);
  Stroke(cr, kInk, look.line);
  cairo_path_destroy(shape);
  if (look.faceUnder) look.faceUnder(cr, look, j, pose);
  if (look.face) look.face(cr, look, j, pose);
  else DrawFace(cr, look, pose.face, R, Ry);
  if (look.hairFront) look.hairFront(cr, look, j, pose);
  if (look.hat) look.hat(cr, look, j, pose);
  cairo_restore(cr);
}

}  // namespace

void DrawHeadOnly(Cr cr, const Look& look, const Pose& pose, int facing) {
  Joints j = Solve(look, pose);
  cairo_save(cr);
  // The mirror must come before the translate. The other way round, a left-facing head would land
  // at -2 * head.x instead of 0.
  if (facing < 0) cairo_scale(cr, -1, 1);
  cairo_translate(cr, -j.head.x, -j.head.y);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  DrawHead(cr, look, j, pose);
  cairo_restore(cr);
}

void DrawCharacter(Cr cr, const Look& look, const Pose& pose, int facing) {
  Joints j = Solve(look, pose);
  const Build& b = look.build;
  cairo_save(cr);
  // The figure goes into a transparent group first, so the tint further down can act on its pixels
  // alone and not on the background.
  cairo_push_group(cr);
  if (facing < 0) cairo_scale(cr, -1, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (look.behind) look.behind(cr, look, j, pose);
  DrawArm(cr, look, j.shoulderB, j.elbowB, j.wristB, pose.gripB, pose.handAngleB, false, pose, j);
  DrawLeg(cr, look, j.hipB, j.kneeB, j.ankleB, facing);
  DrawLeg(cr, look, j.hipF, j.kneeF, j.ankleF, facing);
  if (look.overLegs) look.overLegs(cr, look, j, pose);
  // Neck.
  Limb(cr, {j.neck + Rot({0, 6}, j.lean), j.head + Rot({0, b.headRy * 0.5}, j.headAngle)}, {b.armR * 0.95, b.armR * 0.9},
       look.skin, look.line);
  // Torso: trousers colour below the waist line, top colour above it.
  PathRoundPolygon(cr, j.torso, 20);
  cairo_path_t* torso = cairo_copy_path(cr);
  SetColor(cr, look.bottom);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_append_path(cr, torso);
  cairo_clip(cr);
  {
    P up = Rot({0, -1}, j.lean), right = Rot({1, 0}, j.lean);
    // The colours change 16 units above the hip. For a coat the line drops to 60 below it, past
    // the default torso's lower edge at 23, so the top colour fills everything.
    P w = j.hip + up * (look.coat ? -60 : 16);
    PathPolygon(cr, {w - right * 200, w + right * 200, w + right * 200 + up * 400, w - right * 200 + up * 400});
    SetColor(cr, look.top);
    cairo_fill(cr);
    if (!look.coat) {
      cairo_move_to(cr, (w - right * 200).x, (w - right * 200).y);
      cairo_line_to(cr, (w + right * 200).x, (w + right * 200).y);
      Stroke(cr, kInk, look.line * 0.7);
    }
  }
  cairo_restore(cr);
  cairo_append_path(cr, torso);
  ShadeInside(cr, kInk.Alpha(0.16), b.shoulderW * 0.28, 0);
  if (look.torso) {
    cairo_save(cr);
    cairo_append_path(cr, torso);
    cairo_clip(cr);
    look.torso(cr, look, j, pose);
    cairo_restore(cr);
  }
  // The outline comes after the hook, so clothing details cannot paint over its inner half.
  cairo_append_path(cr, torso);
  Stroke(cr, kInk, look.line);
  cairo_path_destroy(torso);
  if (look.collar) look.collar(cr, look, j, pose);
  if (look.drawHead) DrawHead(cr, look, j, pose);
  DrawArm(cr, look, j.shoulderF, j.elbowF, j.wristF, pose.gripF, pose.handAngleF, true, pose, j);
  if (look.front) look.front(cr, look, j, pose);
  if (pose.tint > 0) {
    // A miss: the whole figure goes cold and dim, keeping its outline.
    cairo_save(cr);
    // ATOP colours only where the group already has coverage and leaves its alpha unchanged. At
    // tint 1 the blue weighs 42 percent.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0.32, 0.3, 0.72, 0.42 * pose.tint);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace artgen
