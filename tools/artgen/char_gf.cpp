// "gf", the girlfriend: sits on a big speaker and sways left and right on the beat, cheering
// with one arm; cries when a note is let past.
#include <cmath>
#include <memory>

#include "characters.h"
#include "items.h"
#include "props.h"
#include "recipes.h"

namespace artgen {

namespace {

// DrawSpeaker and GfPose both work from this, with the floor at y = 0 and y growing downwards, so
// changing it moves the speaker top, her hips and her feet together.
constexpr double kSeat = 196;  // height of the speaker top

void DrawSpeaker(Cr cr, double pulse) {
  PathRoundRect(cr, -126, -kSeat, 252, kSeat, 16);
  Ink(cr, Color::Hex(0x2c2838));
  PathRoundRect(cr, -112, -kSeat + 12, 224, kSeat - 24, 10);
  Fill(cr, Color::Hex(0x3a3549));
  // Woofer and tweeter; they thump on the beat.
  for (int k = 0; k < 2; ++k) {
    // k = 0 is the small cone near the top, k = 1 the big one. The big one is drawn second and
    // overlaps the lower edge of the small one.
    P c = k ? P{0, -kSeat * 0.34} : P{0, -kSeat * 0.76};
    double r = (k ? 60 : 28) * (1 + 0.07 * pulse);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
    Ink(cr, Color::Hex(0x17151f));
    cairo_arc(cr, c.x, c.y, r * 0.72, 0, 2 * kPi);
    Ink(cr, Color::Hex(0x4b465e), 4);
    cairo_arc(cr, c.x, c.y, r * 0.3, 0, 2 * kPi);
    Ink(cr, Color::Hex(0x8f8aa6), 4);
  }
  // Lights along the sides.
  for (int k = 0; k < 4; ++k) {
    for (double x : {-96.0, 96.0}) {
      // The whole part of pulse * 3 shifts the colour pattern: a pulse of 1 gives 3 and 0.5 gives
      // 1, both odd, so the two colours swap places; at 0 they swap back.
      cairo_arc(cr, x, -kSeat + 36 + k * 40, 6, 0, 2 * kPi);
      Ink(cr, (k + int(pulse * 3)) % 2 ? Color::Hex(0xff5fa2) : Color::Hex(0x62e0ff), 3);
    }
  }
}

// State of one drawn frame. GfPose turns it into joints, while the hooks made in GfLook read it
// for what a Pose does not carry, such as the speaker pulse.
struct GfFrame {
  double sway = 0;   // -1 leaning left .. 1 leaning right
  double bounce = 0; // 1 on the beat
  double pulse = 0;  // speaker thump
  double kick = 0;   // legs swinging
  bool cry = false;
  // Read only when cry is set; picks the sideways shake and the mouth opening.
  int cryFrame = 0;
};

// The hooks keep their own copies of the shared pointer, so the frame lives as long as the Look
// does, and writing through fr changes what the next render draws.
Look GfLook(std::shared_ptr<GfFrame> fr) {
  Palette pal = Art().Get("gf");
  Look k;
  k.skin = pal["skin"];
  k.hair = pal["hair"];
  k.top = pal["top"];
  k.bottom = pal["shorts"];
  k.legs = pal["tights"];
  k.shoes = pal["shoes"];
  k.accent = pal["accent"];
  k.iris = pal["eyes"];
  k.shorts = true;
  k.shortSleeves = true;
  Build& b = k.build;
  b.headR = 58;
  b.headRy = 55;
  b.shoulderW = 38;
  b.waistW = 30;
  b.torsoLen = 98;
  b.armR = 10.5;
  b.foreR = 9.5;
  b.handR = 12.5;
  b.thighR = 15;
  b.shinR = 12;
  b.footLen = 40;
  b.hipW = 18;
  // Ignores the joints, so the speaker stays put while she sways on it.
  k.behind = [fr](Cr cr, const Look&, const Joints&, const Pose&) { DrawSpeaker(cr, fr->pulse); };
  k.torso = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    // Heart on the top and a neckline.
    cairo_arc(cr, 0, -2, 20, 0.1 * kPi, 0.9 * kPi);
    Stroke(cr, kInk, 5);
    cairo_save(cr);
    cairo_translate(cr, 12, 40);
    cairo_scale(cr, 1.2, 1.2);
    cairo_move_to(cr, 0, 12);
    cairo_curve_to(cr, -18, 0, -10, -14, 0, -5);
    cairo_curve_to(cr, 10, -14, 18, 0, 0, 12);
    cairo_close_path(cr);
    // Restoring before Ink undoes the 1.2 scale but keeps the path already laid, so the outline is
    // not scaled along with the heart.
    cairo_restore(cr);
    Ink(cr, kWhite, 4);
    cairo_restore(cr);
  };
  k.hairBack = [fr](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // The tail swings against the lean: sway 1 with no bounce gives -18. The points below take a
    // growing share of it, from none at the root to 1.2 near the tip, so it bends instead of
    // sliding.
    double sw = -fr->sway * 18 + fr->bounce * 6;
    // High ponytail curling down behind the shoulders.
    std::vector<P> tail = {{-R * 0.3, -Ry * 1.0}, {-R * 1.1 + sw * 0.3, -Ry * 1.25}, {-R * 1.6 + sw * 0.6, -Ry * 0.6},
                           {-R * 1.7 + sw, Ry * 0.4}, {-R * 1.35 + sw * 1.2, Ry * 1.35}, {-R * 1.05 + sw, Ry * 0.9},
                           {-R * 1.05 + sw * 0.6, Ry * 0.1}, {-R * 0.75, -Ry * 0.45}};
    PathSmooth(cr, tail, true, 0.9);
    Ink(cr, l.hair, l.line);
    cairo_move_to(cr, -R * 1.2 + sw * 0.3, -Ry * 0.75);
    cairo_curve_to(cr, -R * 1.45 + sw * 0.6, -Ry * 0.2, -R * 1.45 + sw, Ry * 0.4, -R * 1.3 + sw, Ry * 0.8);
    Stroke(cr, l.hair.Lighter(0.3), 4);
    // Back of the head.
    PathEllipse(cr, -R * 0.1, -Ry * 0.15, R * 1.08, Ry * 1.02);
    Ink(cr, l.hair, l.line);
  };
  k.hairFront = [fr](Cr cr, const Look& l, const Joints&, const Pose&) {
    const double R = l.build.headR, Ry = l.build.headRy;
    double s = fr->bounce * 4;
    std::vector<P> bangs = {{-R * 0.75, -Ry * 0.55}, {-R * 0.45, -Ry * 1.05}, {R * 0.35, -Ry * 1.08},
                            {R * 1.02, -Ry * 0.62 + s}, {R * 1.0, -Ry * 0.05 + s}, {R * 0.78, -Ry * 0.42},
                            {R * 0.5, -Ry * 0.36 + s}, {R * 0.3, -Ry * 0.58}, {-R * 0.05, -Ry * 0.4 + s},
                            {-R * 0.3, -Ry * 0.62}};
    PathRoundPolygon(cr, bangs, 8);
    Ink(cr, l.hair, l.line);
    cairo_move_to(cr, -R * 0.3, -Ry * 0.9);
    cairo_curve_to(cr, 0, -Ry * 0.98, R * 0.4, -Ry * 0.9, R * 0.7, -Ry * 0.7);
    Stroke(cr, l.hair.Lighter(0.35), 4);
    // Star clip and scrunchie.
    PathStar(cr, {-R * 0.55, -Ry * 0.92}, 17, 8, 5, -kPi / 2 + 0.2);
    Ink(cr, l.accent, 4);
  };
  Acting a;  // unused for gf, who has her own acting
  return k;
}

// Depends on the frame alone. The dance values are set first, then crying overwrites the ones it
// needs and leaves the seat and feet as they were.
Pose GfPose(const GfFrame& f) {
  Pose p;
  // With kSeat at 196 this is -78, and -73 at full bounce: she sinks into the seat on the beat.
  p.hip = {-6, -(kSeat + 17 - 135) + f.bounce * 5};
  p.stretch = 1 - 0.03 * f.bounce;
  p.lean = f.sway * 0.14 - 0.04;
  p.headTilt = f.sway * 0.12 + f.bounce * 0.06;
  // The feet swing in opposite directions, but fabs makes both dip whichever way the kick goes. A
  // kick of 1 puts the front foot at x 66 and the back one at x 30.
  p.footF = {56 + f.kick * 10, -(kSeat - 62) + std::fabs(f.kick) * 6};
  p.footB = {40 - f.kick * 10, -(kSeat - 60) + std::fabs(f.kick) * 4};
  // Back hand on the speaker, front arm up and waving in time.
  p.handB = {-34, 58};
  p.elbowB = 1;
  p.gripB = Hand::Open;
  p.handF = {38 + f.sway * 30, -100 + f.bounce * 14};
  p.elbowF = 1;
  p.gripF = Hand::Open;
  p.face.eyes = f.bounce > 0.6 ? Eyes::Happy : Eyes::Open;
  p.face.mouth = f.bounce > 0.3 ? Mouth::Grin : Mouth::Smile;
  p.face.gaze = {0.6, 0.1};
  if (f.cry) {
    // The offsets alternate in sign and shrink, so the sobbing settles; the modulo keeps a frame
    // count past 5 inside the table.
    static const double shake[6] = {5, -5, 4, -4, 3, -3};
    p.hip.x += shake[f.cryFrame % 6];
    p.lean = 0.12;
    p.headTilt = 0.18;
    // Both fists rubbing the eyes.
    p.handF = {14, -58};
    p.handB = {40, -62};
    p.elbowF = 1;
    p.elbowB = -1;
    p.gripF = Hand::Fist;
    p.gripB = Hand::Fist;
    p.face.eyes = Eyes::Closed;
    p.face.mouth = Mouth::Wail;
    p.face.open = 1.0 + 0.15 * (f.cryFrame % 2);
    p.face.brows = Brows::Worried;
    p.face.tears = true;
  }
  return p;
}

}  // namespace

// The frame made here is held by the look alone and keeps its defaults, so this definition draws
// her at rest. DrawGfSheet takes only the layout and facing from it.
CharacterDef DefGf() {
  auto fr = std::make_shared<GfFrame>();
  Acting a;
  return {"gf", "GF", GfLook(fr), a, {460, 520, 12}, 1};
}

void DrawGfSheet(Sheet& sheet) {
  CharacterDef def = DefGf();
  auto fr = std::make_shared<GfFrame>();
  Look look = GfLook(fr);
  // The shared frame has to be filled before RenderPose runs, because the hooks read it there; the
  // pose comes from the same f, so body, hair and speaker agree.
  auto render = [&](const GfFrame& f) {
    *fr = f;
    Canvas c(def.layout.width, def.layout.height);
    RenderPose(c, look, GfPose(f), def.facing, def.layout);
    sheet.Frame(c);
  };
  // Each sway starts on the beat (bounce, speaker thump) and drifts over to its side.
  for (int side = 0; side < 2; ++side) {
    sheet.Animation(side == 0 ? "GF Dance Left" : "GF Dance Right", 24, false, kPivotFeet);
    double from = side == 0 ? 1 : -1, to = -from;
    for (int i = 0; i < 8; ++i) {
      double t = std::min(1.0, i / 5.0);
      // Smoothstep: slow at both ends. The sway arrives at i = 5 and holds for the last two
      // frames.
      double e = t * t * (3 - 2 * t);
      GfFrame f;
      // Starts at 0.6 of the old side, not the full lean. Going left, i = 0 gives 0.6, i = 2 about
      // 0.04 and i = 5 gives -1.
      f.sway = from * 0.6 + (to - from * 0.6) * e;
      // Runs 1, 0.67, 0.33, 0, so by the thresholds in GfPose the happy eyes last two frames and
      // the grin three.
      f.bounce = std::max(0.0, 1 - i / 3.0);
      f.pulse = std::max(0.0, 1 - i / 2.0);
      // Half a sine wave, so the legs are at rest in the first and last frame and the two dances
      // join without a jump in the feet.
      f.kick = (side == 0 ? 1 : -1) * std::sin(i / 7.0 * kPi);
      render(f);
    }
  }
  sheet.Animation("GF Cry", 24, false, kPivotFeet);
  // Six frames, one for each entry of the shake table. Sway, bounce and pulse stay 0, so the
  // speaker is still while she cries.
  for (int i = 0; i < 6; ++i) {
    GfFrame f;
    f.cry = true;
    f.cryFrame = i;
    render(f);
  }
}

}  // namespace artgen
