// "bf", the player character: a ginger kid in a teal hoodie with headphones round the neck and
// red sneakers, microphone in hand. Faces left (towards the opponent).
#include <cmath>
#include <memory>

#include "characters.h"
#include "items.h"
#include "recipes.h"

namespace artgen {

namespace {

Look BfLook() {
  Palette pal = Art().Get("bf");
  Look k;
  k.skin = pal["skin"];
  k.hair = pal["hair"];
  k.top = pal["hoodie"];
  k.bottom = pal["jeans"];
  k.shoes = pal["shoes"];
  k.accent = pal["accent"];
  k.iris = pal["eyes"];
  k.build.headR = 62;
  k.build.headRy = 57;
  k.behind = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    // The hood, bunched up behind the neck.
    P up = Rot({0, -1}, j.lean);
    P c = j.neck - Rot({1, 0}, j.lean) * 22 + up * 4;
    PathEllipse(cr, c.x, c.y, 40, 26, j.lean - 0.3);
    Ink(cr, l.top.Darker(0.2), l.line);
  };
  k.torso = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.hip.x, j.hip.y);
    cairo_rotate(cr, j.lean);
    // Kangaroo pocket.
    PathRoundPolygon(cr, {{-26, -22}, {30, -22}, {40, 8}, {-36, 8}}, 8);
    Ink(cr, l.top.Darker(0.12), l.line * 0.7);
    // Star on the chest.
    PathStar(cr, {14, -68}, 15, 7, 5);
    Ink(cr, l.accent, l.line * 0.6);
    // Drawstrings.
    cairo_move_to(cr, -8, -96);
    cairo_line_to(cr, -10, -74);
    cairo_move_to(cr, 10, -96);
    cairo_line_to(cr, 12, -78);
    Stroke(cr, kWhite, 3);
    cairo_restore(cr);
  };
  k.collar = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    // Headphones resting round the neck.
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    cairo_arc(cr, 0, -6, 30, 0.15 * kPi, 0.85 * kPi);
    Stroke(cr, kInk, 12);
    cairo_arc(cr, 0, -6, 30, 0.15 * kPi, 0.85 * kPi);
    Stroke(cr, Color::Hex(0x3b3f52), 6);
    PathRoundRect(cr, 18, -2, 20, 26, 8);
    Ink(cr, Color::Hex(0x3b3f52), l.line * 0.7);
    PathRoundRect(cr, 22, 3, 12, 16, 5);
    Fill(cr, l.accent);
    cairo_restore(cr);
  };
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    double s = p.hairSwing * 4;
    // Scruffy crop over the top and back of the head.
    std::vector<P> pts = {{R * 0.62, -Ry * 0.62}, {R * 0.3, -Ry * 1.1 - s}, {R * 0.05, -Ry * 1.02},
                          {-R * 0.25, -Ry * 1.22 - s}, {-R * 0.5, -Ry * 0.98}, {-R * 0.95, -Ry * 1.0 - s},
                          {-R * 0.92, -Ry * 0.62}, {-R * 1.22, -Ry * 0.4 - s * 0.5}, {-R * 1.0, -Ry * 0.05},
                          {-R * 1.12, Ry * 0.25}, {-R * 0.72, Ry * 0.38}, {-R * 0.3, -Ry * 0.2}};
    PathRoundPolygon(cr, pts, 9);
    Ink(cr, l.hair, l.line);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    double s = p.hairSwing * 5;
    // Fringe swept forward in three points.
    std::vector<P> pts = {{-R * 0.55, -Ry * 0.72}, {-R * 0.1, -Ry * 1.04}, {R * 0.55, -Ry * 0.92},
                          {R * 1.08, -Ry * 0.52 + s}, {R * 0.72, -Ry * 0.5}, {R * 0.82, -Ry * 0.22 + s},
                          {R * 0.45, -Ry * 0.42}, {R * 0.35, -Ry * 0.18 + s}, {R * 0.08, -Ry * 0.46},
                          {-R * 0.2, -Ry * 0.28 + s}, {-R * 0.3, -Ry * 0.55}};
    PathRoundPolygon(cr, pts, 6);
    Ink(cr, l.hair, l.line);
    // Shine strands.
    cairo_move_to(cr, -R * 0.05, -Ry * 0.88);
    cairo_curve_to(cr, R * 0.2, -Ry * 0.9, R * 0.45, -Ry * 0.8, R * 0.6, -Ry * 0.66);
    Stroke(cr, l.hair.Lighter(0.45), 4);
  };
  return k;
}

Acting BfActing() {
  Acting a;
  a.idleFace.mouth = Mouth::Smile;
  a.idleFace.brows = Brows::Neutral;
  a.singFace.brows = Brows::Raised;
  return a;
}

}  // namespace

CharacterDef DefBf() { return {"bf", "BF", BfLook(), BfActing(), {440, 470, 14}, -1}; }

}  // namespace artgen

namespace artgen {

namespace {

struct DeadState {
  double stars = -1;   // rotation of the dizzy stars; < 0 hides them
  bool micOnFloor = false;
  double glow = 0;     // white flash of the confirm
};

Pose Sitting(double sink) {
  Pose p;
  p.hip = {-10 * sink, 102 * sink};
  p.footF = {24 + 52 * sink, 0};
  p.footB = {-22 + 62 * sink, 0};
  p.lean = 0.36 * sink;
  p.headTilt = 0.42 * sink;
  p.stretch = 1 - 0.04 * sink;
  p.handF = {26 + 10 * sink, 96 - 10 * sink};
  p.handB = {-10 + 40 * sink, 98 - 20 * sink};
  p.elbowF = 1;
  p.elbowB = 1;
  p.gripF = Hand::Open;
  p.gripB = Hand::Open;
  return p;
}

}  // namespace

// The game-over poses: "BF Dead" (knocked down, dizzy), "BF Dead Loop" (sitting, stars going
// round) and "BF Dead Confirm" (back on his feet, fist up, flashing).
void AddBfExtras(Sheet& sheet, const CharacterDef& def) {
  auto st = std::make_shared<DeadState>();
  Look look = def.look;
  look.front = [st](Cr cr, const Look& l, const Joints& j, const Pose&) {
    if (st->micOnFloor) DrawMic(cr, {-96, -14}, -kPi / 2 + 0.15, 1.0);
    if (st->stars >= 0) {
      for (int k = 0; k < 3; ++k) {
        double a = st->stars + k * 2 * kPi / 3;
        P c = j.head + P{std::cos(a) * 70, -l.build.headRy * 1.05 + std::sin(a) * 18};
        PathStar(cr, c, 15, 6.5, 5, a);
        Ink(cr, Color::Hex(0xffe14d), 4);
      }
    }
  };
  const SheetLayout& L = def.layout;
  auto frame = [&](const Pose& p) {
    Canvas c(L.width, L.height);
    RenderPose(c, look, p, def.facing, L);
    if (st->glow > 0) {
      cairo_save(c.cr());
      cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
      cairo_set_source_rgba(c.cr(), 1, 1, 1, st->glow);
      cairo_paint(c.cr());
      cairo_restore(c.cr());
    }
    sheet.Frame(c);
  };

  sheet.Animation("BF Dead", 24, false, kPivotFeet);
  for (int i = 0; i < 14; ++i) {
    Pose p;
    st->micOnFloor = i >= 5;
    st->stars = i >= 9 ? (i - 9) * 0.5 : -1;
    if (i < 5) {  // the knock: thrown back, arms flung up, mic flying
      double t = (i + 1) / 5.0;
      p = Sitting(0);
      p.lean = -0.22 * t;
      p.headTilt = -0.3 * t;
      p.hip = {-14 * t, 10 * t};
      p.handF = {30 + 20 * t, -60 - 40 * t};
      p.handB = {-60, -70 * t};
      p.elbowF = -1;
      p.elbowB = -1;
      p.gripF = i < 2 ? Hand::Mic : Hand::Open;
      p.gripB = Hand::Open;
      p.face.eyes = Eyes::Wide;
      p.face.mouth = Mouth::Oh;
      p.face.brows = Brows::Raised;
      p.tint = 0;
    } else {  // down he goes, ending on his bottom with his head hanging
      double t = std::min(1.0, (i - 4) / 5.0);
      double e = 1 - (1 - t) * (1 - t);
      p = Sitting(e);
      if (i == 9) p.hip.y -= 6;  // a little bounce on landing
      p.face.eyes = i < 8 ? Eyes::Squint : Eyes::Dead;
      p.face.mouth = i < 8 ? Mouth::Grimace : Mouth::Wail;
      p.face.open = 0.6;
      p.face.brows = Brows::Worried;
    }
    frame(p);
  }
  sheet.Animation("BF Dead Loop", 12, true, kPivotFeet);
  for (int i = 0; i < 6; ++i) {
    Pose p = Sitting(1);
    p.stretch += 0.012 * std::sin(i / 6.0 * 2 * kPi);
    p.headTilt += 0.03 * std::sin(i / 6.0 * 2 * kPi);
    p.face.eyes = Eyes::Dead;
    p.face.mouth = Mouth::Wail;
    p.face.open = 0.6;
    p.face.brows = Brows::Worried;
    st->stars = 2.5 + i * (2 * kPi / 3) / 6;
    frame(p);
  }
  sheet.Animation("BF Dead Confirm", 24, false, kPivotFeet);
  st->stars = -1;
  for (int i = 0; i < 12; ++i) {
    double t = std::min(1.0, i / 4.0);
    Pose p = Sitting(1 - t);
    // Springs up, fist in the air, mic back in hand.
    p.handB = Lerp(p.handB, P{-66, -104}, t);
    p.elbowB = -1;
    p.gripB = Hand::Fist;
    p.handF = Lerp(p.handF, P{22, 22}, t);
    p.gripF = t > 0.5 ? Hand::Mic : Hand::Open;
    st->micOnFloor = t <= 0.5;
    p.hip.y += i == 4 ? -10 : 0;
    p.face.eyes = Eyes::Focused;
    p.face.mouth = Mouth::Grin;
    p.face.brows = Brows::Angry;
    st->glow = i < 8 ? 0.7 * (1 - i / 8.0) * ((i % 2) ? 0.5 : 1) : 0;
    frame(p);
  }
  st->glow = 0;
}

}  // namespace artgen
