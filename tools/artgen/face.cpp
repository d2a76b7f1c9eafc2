// Faces: eyes, brows, mouth, nose and cheeks for every expression, drawn in head space
// (origin at the head centre, +x the way the character looks).
#include <cmath>

#include "rig.h"

namespace artgen {

namespace {

const Color kMouth = Color::Hex(0x4a1426);
const Color kTongue = Color::Hex(0xf07a8c);

// Draws one eye around c. The line-only expressions stroke a few marks and return; the others fall
// through to white, iris, pupil, glint, optional lid and outline. The flag far marks the eye
// further from the viewer and mirrors whatever must face the other eye. The path has to be empty
// on entry, since cairo_arc joins itself to an existing current point with a line.
void Eye(Cr cr, const Look& look, const Face& f, P c, double rx, double ry, bool far) {
  const double lw = look.line * 0.7;
  switch (f.eyes) {
    case Eyes::Happy:
      // Cairo's y axis points down, so angles between pi and 2 pi trace the upper half: an arch
      // here, and a sagging curve for Closed, which uses the lower half.
      cairo_arc(cr, c.x, c.y + ry * 0.35, rx * 0.95, kPi * 1.1, kPi * 1.9);
      Stroke(cr, kInk, lw * 1.2);
      return;
    case Eyes::Closed:
      cairo_arc(cr, c.x, c.y - ry * 0.1, rx * 0.95, kPi * 0.15, kPi * 0.85);
      Stroke(cr, kInk, lw * 1.2);
      return;
    case Eyes::Squint: {
      double s = far ? 1 : -1;  // the two eyes point at each other: > <
      cairo_move_to(cr, c.x - rx * 0.8 * s, c.y - ry * 0.6);
      cairo_line_to(cr, c.x + rx * 0.7 * s, c.y);
      cairo_line_to(cr, c.x - rx * 0.8 * s, c.y + ry * 0.6);
      Stroke(cr, kInk, lw * 1.25);
      return;
    }
    case Eyes::Dead:
      cairo_move_to(cr, c.x - rx * 0.8, c.y - ry * 0.6);
      cairo_line_to(cr, c.x + rx * 0.8, c.y + ry * 0.6);
      cairo_move_to(cr, c.x + rx * 0.8, c.y - ry * 0.6);
      cairo_line_to(cr, c.x - rx * 0.8, c.y + ry * 0.6);
      Stroke(cr, kInk, lw * 1.25);
      return;
    default: break;
  }
  double sx = f.eyes == Eyes::Wide ? 1.18 : 1.0;
  PathEllipse(cr, c.x, c.y, rx * sx, ry * sx);
  // Ink and cairo_clip both use up the path, so this copy supplies the clip and the final outline.
  // It is owned here and freed at the end.
  cairo_path_t* white = cairo_copy_path(cr);
  Ink(cr, kWhite, lw);
  cairo_save(cr);
  cairo_append_path(cr, white);
  cairo_clip(cr);
  double pr = f.eyes == Eyes::Wide ? 0.45 : 0.66;
  // At full sideways gaze the iris reaches 0.42 + 0.66 = 1.08 rx from the centre, past the edge of
  // the white, and the clip trims it.
  P pc = c + P{f.gaze.x * rx * 0.42, f.gaze.y * ry * 0.4};
  PathEllipse(cr, pc.x, pc.y, rx * pr, ry * pr * 1.05);
  Fill(cr, look.iris);
  PathEllipse(cr, pc.x, pc.y, rx * pr * 0.55, ry * pr * 0.6);
  Fill(cr, kInk);
  cairo_arc(cr, pc.x - rx * 0.22, pc.y - ry * 0.3, rx * 0.2, 0, 2 * kPi);
  Fill(cr, kWhite);
  // Lids for the focused and sad looks.
  if (f.eyes == Eyes::Focused || f.eyes == Eyes::Sad) {
    // A positive angle lowers the right end on screen. Focused therefore drops the inner ends of
    // both lids into a frown, and Sad raises them.
    double tilt = f.eyes == Eyes::Focused ? (far ? 0.35 : -0.35) : (far ? -0.3 : 0.3);
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y - ry * 0.45);
    cairo_rotate(cr, tilt);
    cairo_rectangle(cr, -rx * 2, -ry * 2, rx * 4, ry * 2);
    Fill(cr, look.skin.Darker(0.08));
    cairo_move_to(cr, -rx * 2, 0);
    cairo_line_to(cr, rx * 2, 0);
    Stroke(cr, kInk, lw);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // The iris and lid may have covered the inner half of the first outline, so it is stroked again,
  // after the restores have removed the clip and the tilt.
  cairo_append_path(cr, white);
  Stroke(cr, kInk, lw);
  cairo_path_destroy(white);
}

void Brow(Cr cr, const Face& f, P c, double rx, double ry, bool far, const Color& col) {
  if (f.brows == Brows::None) return;
  double inner = far ? 1 : -1;  // the inner end points towards the other eye
  double lift = -ry * 1.45, innerDy = 0, outerDy = 0;
  switch (f.brows) {
    case Brows::Raised: lift = -ry * 1.75; innerDy = -ry * 0.1; outerDy = ry * 0.1; break;
    // Negative y is up, so with the default lift the inner end sits 1.0 ry above the eye centre
    // and the outer end 1.65 ry, which slopes the brow down towards the nose.
    case Brows::Angry: innerDy = ry * 0.45; outerDy = -ry * 0.2; break;
    case Brows::Worried: innerDy = -ry * 0.4; outerDy = ry * 0.2; break;
    default: break;
  }
  P a = c + P{inner * rx * 0.85, lift + innerDy};
  P b = c + P{-inner * rx * 0.95, lift + outerDy};
  // Serves as both control points; the curve covers three quarters of the way to it, so the brow
  // arches by about 0.135 ry.
  P m = Lerp(a, b, 0.5) + P{0, -ry * 0.18};
  cairo_move_to(cr, a.x, a.y);
  cairo_curve_to(cr, m.x, m.y, m.x, m.y, b.x, b.y);
  Stroke(cr, kInk, ry * 0.42 + 3);
  cairo_move_to(cr, a.x, a.y);
  cairo_curve_to(cr, m.x, m.y, m.x, m.y, b.x, b.y);
  // The same curve, 5 units narrower than the ink below it, which leaves a rim of 2.5 on each
  // side.
  Stroke(cr, col, ry * 0.42 - 2);
}

// w is half the mouth's width, while h scales a shape running from about 0.4 h above m to 0.95 h
// below it. Tongue and teeth are drawn oversized and cut by a clip made from a copy of the
// outline, which is stroked last to cover their edges.
void OpenMouth(Cr cr, const Look& look, P m, double w, double h, bool teeth) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, m.x - w, m.y - h * 0.25);
  cairo_curve_to(cr, m.x - w * 0.4, m.y - h * 0.45, m.x + w * 0.4, m.y - h * 0.45, m.x + w, m.y - h * 0.25);
  cairo_curve_to(cr, m.x + w * 1.05, m.y + h * 0.6, m.x + w * 0.4, m.y + h * 0.95, m.x, m.y + h * 0.95);
  cairo_curve_to(cr, m.x - w * 0.4, m.y + h * 0.95, m.x - w * 1.05, m.y + h * 0.6, m.x - w, m.y - h * 0.25);
  cairo_close_path(cr);
  cairo_path_t* shape = cairo_copy_path(cr);
  SetColor(cr, kMouth);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_append_path(cr, shape);
  cairo_clip(cr);
  PathEllipse(cr, m.x + w * 0.1, m.y + h * 0.95, w * 0.62, h * 0.45);
  Fill(cr, kTongue);
  if (teeth) {
    // Ends 0.05 h above m, so after clipping a band of teeth about 0.35 h high shows under the
    // upper lip.
    cairo_rectangle(cr, m.x - w, m.y - h, w * 2, h * 0.95);
    Fill(cr, kWhite);
  }
  cairo_restore(cr);
  cairo_append_path(cr, shape);
  Stroke(cr, kInk, look.line * 0.75);
  cairo_path_destroy(shape);
}

}  // namespace

void DrawFace(Cr cr, const Look& look, const Face& f, double R, double Ry) {
  // Shifting the face centre towards +x gives a three-quarter view: the eyes land at -0.06 R and
  // 0.52 R, and the far one is also drawn narrower.
  const P fc{R * 0.24, Ry * 0.06};
  const double rx = R * 0.15, ry = Ry * 0.21;
  P farEye = fc + P{-R * 0.3, -Ry * 0.06};
  P nearEye = fc + P{R * 0.28, -Ry * 0.06};
  // Cheeks first, under everything.
  if (f.blush) {
    PathEllipse(cr, farEye.x - R * 0.04, farEye.y + ry * 1.6, rx * 0.9, ry * 0.45);
    Fill(cr, Color::Hex(0xff6f8e, 0.35));
    PathEllipse(cr, nearEye.x + R * 0.06, nearEye.y + ry * 1.6, rx * 0.9, ry * 0.45);
    Fill(cr, Color::Hex(0xff6f8e, 0.35));
  }
  Eye(cr, look, f, farEye, rx * 0.86, ry, true);
  Eye(cr, look, f, nearEye, rx, ry, false);
  Brow(cr, f, farEye, rx * 0.86, ry, true, look.hair);
  Brow(cr, f, nearEye, rx, ry, false, look.hair);
  // Nose: a small hook towards the face side.
  cairo_move_to(cr, fc.x + R * 0.42, fc.y + Ry * 0.08);
  cairo_curve_to(cr, fc.x + R * 0.56, fc.y + Ry * 0.2, fc.x + R * 0.5, fc.y + Ry * 0.3, fc.x + R * 0.38, fc.y + Ry * 0.28);
  Stroke(cr, kInk, look.line * 0.6);

  P m = fc + P{R * 0.06, Ry * 0.5};
  const double lw = look.line * 0.75;
  switch (f.mouth) {
    case Mouth::Smile:
      cairo_move_to(cr, m.x - R * 0.2, m.y - Ry * 0.04);
      cairo_curve_to(cr, m.x - R * 0.08, m.y + Ry * 0.12, m.x + R * 0.1, m.y + Ry * 0.12, m.x + R * 0.22, m.y - Ry * 0.06);
      Stroke(cr, kInk, lw);
      break;
    case Mouth::Grin:
      OpenMouth(cr, look, m + P{0, -Ry * 0.02}, R * 0.24, Ry * 0.2, true);
      break;
    case Mouth::Open:
      // Opening acts mostly on the height: open = 0.5 halves it but narrows the mouth only to
      // 0.925 of its width.
      OpenMouth(cr, look, m, R * 0.2 * (0.85 + 0.15 * f.open), Ry * 0.26 * f.open, true);
      break;
    case Mouth::Wide:
      OpenMouth(cr, look, m + P{0, Ry * 0.02}, R * 0.26 * (0.85 + 0.15 * f.open), Ry * 0.36 * f.open, true);
      break;
    case Mouth::Oh:
      PathEllipse(cr, m.x, m.y + Ry * 0.04, R * 0.1, Ry * 0.15 * f.open);
      Ink(cr, kMouth, lw);
      break;
    case Mouth::Grimace: {
      PathRoundRect(cr, m.x - R * 0.24, m.y - Ry * 0.08, R * 0.48, Ry * 0.2, 5);
      cairo_path_t* shape = cairo_copy_path(cr);
      Fill(cr, kWhite);
      cairo_append_path(cr, shape);
      // The current path is not part of what cairo_save stores, so the shape appended just before
      // is still there to clip with. The tooth lines overshoot the box and rely on that clip.
      cairo_save(cr);
      cairo_clip(cr);
      cairo_move_to(cr, m.x - R * 0.3, m.y + Ry * 0.02);
      cairo_line_to(cr, m.x + R * 0.3, m.y + Ry * 0.02);
      for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, m.x + k * R * 0.09, m.y - Ry * 0.1);
        cairo_line_to(cr, m.x + k * R * 0.09, m.y + Ry * 0.14);
      }
      Stroke(cr, kInk, 2.5);
      cairo_restore(cr);
      cairo_append_path(cr, shape);
      Stroke(cr, kInk, lw);
      cairo_path_destroy(shape);
      break;
    }
    case Mouth::Frown:
      cairo_move_to(cr, m.x - R * 0.18, m.y + Ry * 0.1);
      cairo_curve_to(cr, m.x - R * 0.06, m.y - Ry * 0.06, m.x + R * 0.08, m.y - Ry * 0.06, m.x + R * 0.2, m.y + Ry * 0.1);
      Stroke(cr, kInk, lw);
      break;
    case Mouth::Flat:
      cairo_move_to(cr, m.x - R * 0.15, m.y + Ry * 0.02);
      cairo_line_to(cr, m.x + R * 0.17, m.y);
      Stroke(cr, kInk, lw);
      break;
    case Mouth::Smirk:
      cairo_move_to(cr, m.x - R * 0.16, m.y + Ry * 0.04);
      cairo_curve_to(cr, m.x, m.y + Ry * 0.08, m.x + R * 0.14, m.y + Ry * 0.02, m.x + R * 0.24, m.y - Ry * 0.1);
      Stroke(cr, kInk, lw);
      break;
    case Mouth::Wail: {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, m.x - R * 0.14, m.y - Ry * 0.06);
      cairo_line_to(cr, m.x + R * 0.16, m.y - Ry * 0.06);
      // open moves just the lower edge; the top corners and the side control points stay fixed.
      cairo_curve_to(cr, m.x + R * 0.26, m.y + Ry * 0.2, m.x + R * 0.2, m.y + Ry * 0.3 * f.open, m.x, m.y + Ry * 0.3 * f.open);
      cairo_curve_to(cr, m.x - R * 0.2, m.y + Ry * 0.3 * f.open, m.x - R * 0.24, m.y + Ry * 0.2, m.x - R * 0.14, m.y - Ry * 0.06);
      cairo_close_path(cr);
      Ink(cr, kMouth, lw);
      break;
    }
  }
  if (f.tears) {
    for (P e : {farEye, nearEye}) {
      cairo_move_to(cr, e.x, e.y + ry * 0.8);
      cairo_curve_to(cr, e.x - rx * 0.3, e.y + ry * 2, e.x + rx * 0.3, e.y + ry * 2.6, e.x, e.y + ry * 3.4);
      Stroke(cr, kInk, 11);
      // Stroking used up the path, so the same curve is built again for the narrower blue line
      // over the ink.
      cairo_move_to(cr, e.x, e.y + ry * 0.8);
      cairo_curve_to(cr, e.x - rx * 0.3, e.y + ry * 2, e.x + rx * 0.3, e.y + ry * 2.6, e.x, e.y + ry * 3.4);
      Stroke(cr, Color::Hex(0x8fd8ff), 6);
    }
  }
  if (f.sweat) {
    // Both drops sit about 0.95 of the way from the head centre to its edge, on the side the
    // character looks towards.
    DrawDrop(cr, {R * 0.78, -Ry * 0.55}, R * 0.1, Color::Hex(0x9fe2ff));
    DrawDrop(cr, {R * 0.92, -Ry * 0.2}, R * 0.07, Color::Hex(0x9fe2ff));
  }
}

}  // namespace artgen
