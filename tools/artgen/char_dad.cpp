// "dad", the opponent every stage has: a tall crooner in a maroon blazer with a black
// pompadour, a moustache and a gold chain. Faces right.
#include "characters.h"
#include "props.h"
#include "recipes.h"

namespace artgen {

CharacterDef DefDad() {
  Palette pal = Art().Get("dad");
  Look k;
  k.skin = pal["skin"];
  k.hair = pal["hair"];
  k.top = pal["jacket"];
  k.bottom = pal["trousers"];
  k.shoes = pal["shoes"];
  k.accent = pal["accent"];
  k.iris = pal["eyes"];
  Color shirt = pal["shirt"];
  Build& b = k.build;
  b.legLen = 150;
  b.torsoLen = 124;
  b.shoulderW = 58;
  b.waistW = 44;
  b.headR = 56;
  b.headRy = 61;
  b.armLen = 134;
  b.armR = 14.5;
  b.foreR = 12.5;
  b.handR = 16;
  b.thighR = 19;
  b.shinR = 15.5;
  b.footLen = 54;
  k.torso = [shirt](Cr cr, const Look& l, const Joints& j, const Pose&) {
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y);
    cairo_rotate(cr, j.lean);
    // Black shirt showing in the V of the blazer, lapels either side.
    PathPolygon(cr, {{-22, -4}, {30, -4}, {8, 92}});
    Ink(cr, shirt, l.line * 0.7);
    PathPolygon(cr, {{-22, -4}, {-6, 20}, {-18, 28}, {6, 92}});
    Ink(cr, l.top.Darker(0.18), l.line * 0.6);
    PathPolygon(cr, {{30, -4}, {16, 22}, {28, 30}, {10, 92}});
    Ink(cr, l.top.Darker(0.18), l.line * 0.6);
    // Gold chain and buttons.
    cairo_arc(cr, 4, 8, 24, 0.2 * kPi, 0.8 * kPi);
    Stroke(cr, kInk, 7);
    cairo_arc(cr, 4, 8, 24, 0.2 * kPi, 0.8 * kPi);
    Stroke(cr, l.accent, 3.5);
    for (int i = 0; i < 2; ++i) {
      cairo_arc(cr, 16, 100 + i * 22, 5, 0, 2 * kPi);
      Ink(cr, l.accent, 3);
    }
    // Pocket square.
    PathPolygon(cr, {{34, 44}, {50, 40}, {46, 52}});
    Ink(cr, l.accent, 3);
    cairo_restore(cr);
  };
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    double s = p.hairSwing * 3;
    // Pompadour swept back over the crown, down to the nape.
    std::vector<P> pts = {{R * 1.05, -Ry * 0.85 - s}, {R * 0.7, -Ry * 1.32 - s}, {-R * 0.2, -Ry * 1.3},
                          {-R * 0.95, -Ry * 0.95}, {-R * 1.12, -Ry * 0.2}, {-R * 0.95, Ry * 0.35},
                          {-R * 0.55, Ry * 0.3}, {-R * 0.2, -Ry * 0.55}, {R * 0.7, -Ry * 0.65}};
    PathSmooth(cr, pts, true, 0.8);
    Ink(cr, l.hair, l.line);
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    double s = p.hairSwing * 4;
    // The quiff, with a grey streak.
    std::vector<P> pts = {{-R * 0.35, -Ry * 0.7}, {R * 0.1, -Ry * 1.28 - s}, {R * 0.95, -Ry * 1.18 - s},
                          {R * 1.25, -Ry * 0.9 - s}, {R * 0.95, -Ry * 0.62}, {R * 0.3, -Ry * 0.74}};
    PathSmooth(cr, pts, true, 0.9);
    Ink(cr, l.hair, l.line);
    cairo_move_to(cr, R * 0.05, -Ry * 1.05 - s);
    cairo_curve_to(cr, R * 0.4, -Ry * 1.2 - s, R * 0.8, -Ry * 1.12 - s, R * 1.05, -Ry * 0.92 - s);
    Stroke(cr, Color::Hex(0xb8b4c8), 5);
    // Sideburn.
    PathRoundPolygon(cr, {{-R * 0.28, -Ry * 0.42}, {-R * 0.08, -Ry * 0.42}, {-R * 0.12, Ry * 0.18}, {-R * 0.26, Ry * 0.2}}, 5);
    Ink(cr, l.hair, 4);
    DrawMoustache(cr, R, Ry, l.hair);
  };
  Acting a;
  a.idleFace.eyes = Eyes::Focused;
  a.idleFace.mouth = Mouth::Smirk;
  a.idleFace.blush = false;
  a.singFace.brows = Brows::Angry;
  a.singFace.blush = false;
  return {"dad", "Dad", k, a, {500, 520, 14}, 1};
}

}  // namespace artgen
