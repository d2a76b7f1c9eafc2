/*
 * Computes the singers' poses as numbers and draws them as animation frames. AddSingerAnimations
 * walks the acts and frames, asks SingerPose for each pose and passes it to RenderPose, which
 * paints it on a canvas. Each act starts from the shared Rest stance: the idle bop rises back into
 * it, while singing blends from it towards a target set per act. Nothing is kept between frames,
 * so a pose depends only on its arguments.
 */
#include "poses.h"

#include <cmath>

namespace artgen {

namespace {

// Fields that are not interpolated, such as elbows, grips and face, come from b at once. A t above
// 1 overshoots b: a front hand angle going from -0.15 to 0.3 at 1.18 ends at 0.381.
Pose Blend(const Pose& a, const Pose& b, double t) {
  Pose p = b;
  p.hip = Lerp(a.hip, b.hip, t);
  p.lean = a.lean + (b.lean - a.lean) * t;
  p.stretch = a.stretch + (b.stretch - a.stretch) * t;
  p.headTilt = a.headTilt + (b.headTilt - a.headTilt) * t;
  p.headShift = Lerp(a.headShift, b.headShift, t);
  p.handF = Lerp(a.handF, b.handF, t);
  p.handB = Lerp(a.handB, b.handB, t);
  p.footF = Lerp(a.footF, b.footF, t);
  p.footB = Lerp(a.footB, b.footB, t);
  p.handAngleF = a.handAngleF + (b.handAngleF - a.handAngleF) * t;
  p.handAngleB = a.handAngleB + (b.handAngleB - a.handAngleB) * t;
  return p;
}

Pose Rest(const Acting& acting) {
  Pose p;
  p.footF = {24, 0};
  p.footB = {-22, 0};
  p.handF = acting.mic ? P{22, 22} : P{10, 96};
  p.elbowF = acting.mic ? 1 : -1;
  p.gripF = acting.mic ? Hand::Mic : Hand::Fist;
  p.handAngleF = -0.15;
  p.handB = acting.restHandB;
  p.elbowB = 1;
  p.gripB = Hand::Fist;
  p.face = acting.idleFace;
  return p;
}

}  // namespace

Pose SingerPose(const Look& look, const Acting& acting, Act act, int frame, bool miss, int facing) {
  (void)look;
  Pose rest = Rest(acting);
  const double E = acting.energy;
  if (act == Act::Idle) {
    static const double depth[8] = {1, 0.82, 0.6, 0.4, 0.24, 0.12, 0.05, 0};
    // The bop starts at its lowest point and eases up: the hip is 12 lower at frame 0 and level
    // from frame 7 on, where later frames hold.
    double d = depth[std::min(frame, 7)];
    Pose p = rest;
    p.hip.y += 12 * d;
    p.stretch = 1 - 0.035 * d;
    p.headTilt += 0.05 * d;
    p.headShift.y += 3 * d;
    p.handB.y -= 6 * d;
    p.handF.y += 4 * d;
    p.hairSwing = d;
    return p;
  }
  Pose t = rest;
  t.face = acting.singFace;
  // Screen left/right become forward/backward in the character's own frame.
  double dir = 0;
  // Facing -1 and singing Left gives dir 1, a forward lunge; facing 1 gives -1, the lean back. Up
  // and Down leave dir at 0.
  if (act == Act::Left) dir = -facing;
  if (act == Act::Right) dir = facing;
  if (act == Act::Left || act == Act::Right) {
    if (dir > 0) {  // towards where it faces: lunge forward, free arm thrown back
      t.lean = 0.2 * E;
      t.hip = {10, 8};
      t.footF = {44, 0};
      t.footB = {-30, 0};
      t.headTilt = 0.04;
      t.headShift = {6, 0};
      t.handF = acting.mic ? P{86 * E, -44} : P{96 * E, -40};
      t.handAngleF = 0.3;
      t.elbowF = 1;
      t.handB = {-92 * E, 14};
      t.elbowB = -1;
      t.gripB = acting.freeGrip;
      t.face.gaze = {1, 0};
    } else {  // away from where it faces: lean back, point back
      t.lean = -0.17 * E;
      t.hip = {-8, 5};
      t.footF = {30, 0};
      t.footB = {-44, 0};
      t.headTilt = -0.06;
      t.headShift = {-8, 0};
      t.handF = acting.mic ? P{24, -2} : P{20, 60};
      t.handAngleF = -0.5;
      t.handB = {-112 * E, -38};
      t.elbowB = 1;
      t.gripB = Hand::Point;
      t.face.gaze = {-1, -0.1};
    }
    t.face.eyes = Eyes::Open;
  } else if (act == Act::Up) {
    t.hip = {0, -6};
    t.stretch = 1.06;
    t.lean = -0.05;
    t.headTilt = -0.3;
    t.footF = {26, -3};
    t.footB = {-22, -2};
    t.handB = {-62, -104 * E};
    t.elbowB = -1;
    t.gripB = Hand::Point;
    t.handF = acting.mic ? P{34, -22} : P{40, -100};
    t.handAngleF = -0.8;
    t.face.gaze = {0.3, -1};
    t.face.eyes = Eyes::Closed;
  } else {  // Down
    t.hip = {0, 30};
    t.stretch = 0.95;
    t.lean = 0.22 * E;
    t.headTilt = 0.24;
    t.footF = {46, 0};
    t.footB = {-42, 0};
    t.handB = {-46, 104};
    t.elbowB = 1;
    t.gripB = Hand::Point;
    t.handF = acting.mic ? P{42, 0} : P{60, 80};
    t.handAngleF = -0.25;
    t.face.gaze = {0.4, 1};
    t.face.eyes = Eyes::Focused;
  }
  // The first frame reaches 18% past the target and the third settles on it, so the pose snaps out
  // at once instead of easing in.
  static const double amp[4] = {1.18, 1.07, 1.0, 1.0};
  static const double mouth[4] = {1.25, 1.1, 0.9, 0.9};
  int f = std::min(frame, 3);
  if (!miss) {
    Pose p = Blend(rest, t, amp[f]);
    p.face.mouth = f < 2 ? Mouth::Wide : Mouth::Open;
    p.face.open = mouth[f];
    return p;
  }
  // A miss: most of the reach, a flinch away from the note, a grimace and a cold tint.
  static const double shake[4] = {6, -4, 2, 0};
  // The blend comes first because the lines below adjust or replace its result; the free hand, for
  // one, drops the target's reach entirely.
  Pose p = Blend(rest, t, 0.75);
  // Tilts against the direction sung: a backward lean with dir -1 gains 0.08 and comes upright. Up
  // and Down, with dir 0, count as forward.
  p.lean -= 0.08 * (dir != 0 ? dir : 1);
  p.hip.x += shake[f];
  p.headShift.x -= 6;
  p.stretch *= 0.97;
  p.handB = {16, -64};
  p.elbowB = 1;
  p.gripB = Hand::Open;
  p.face.eyes = Eyes::Squint;
  p.face.mouth = Mouth::Grimace;
  p.face.brows = Brows::Worried;
  p.face.sweat = true;
  p.tint = f == 0 ? 1.0 : 0.85;
  return p;
}

void RenderPose(Canvas& c, const Look& look, const Pose& pose, int facing, const SheetLayout& layout) {
  Cr cr = c.cr();
  cairo_save(cr);
  // Poses have their origin on the ground between the feet; the default layout puts it at (230,
  // 464). The restore leaves the canvas transform as it was.
  cairo_translate(cr, layout.width / 2.0, layout.height - layout.ground);
  DrawCharacter(cr, look, pose, facing);
  cairo_restore(cr);
}

void AddSingerAnimations(Sheet& sheet, const std::string& prefix, const Look& look, const Acting& acting, int facing,
                         const SheetLayout& layout, bool misses) {
  auto add = [&](const std::string& name, Act act, int frames, bool miss) {
    sheet.Animation(prefix + " " + name, 24, false, kPivotFeet);
    for (int f = 0; f < frames; ++f) {
      Canvas c(layout.width, layout.height);
      RenderPose(c, look, SingerPose(look, acting, act, f, miss, facing), facing, layout);
      sheet.Frame(c);
    }
  };
  add("Idle", Act::Idle, 8, false);
  // The index serves as both the enum value and the name's position, so Act and kActNames must
  // keep the same order, with Idle at 0.
  for (int a = 1; a <= 4; ++a) add(kActNames[a], Act(a), 4, false);
  if (misses)
    for (int a = 1; a <= 4; ++a) add(std::string(kActNames[a]) + " Miss", Act(a), 4, true);
}

}  // namespace artgen
