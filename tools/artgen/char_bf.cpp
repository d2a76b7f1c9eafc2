// "bf", the player character: a ginger kid in a teal hoodie with headphones round the neck and
// red sneakers, microphone in hand. Faces left (towards the opponent).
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

// The game-over poses: "BF Dead" (knocked flat, dizzy), "BF Dead Loop" and "BF Dead Confirm".
void AddBfExtras(Sheet& sheet, const CharacterDef& def) {
  (void)sheet;
  (void)def;
}

}  // namespace artgen
