#pragma once
// Drawing helpers over cairo shared by every painter: points, smooth and tapered paths, the
// "flat fill with a bold ink outline" paint, cel shading clipped to a shape, and lettering in the
// DejaVu faces.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "color.h"

namespace artgen {

using Cr = cairo_t*;

struct P {
  double x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, double s) { return {a.x * s, a.y * s}; }
inline P Lerp(P a, P b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline double Len(P a) { return std::hypot(a.x, a.y); }
inline P Polar(double angle, double r) { return {std::cos(angle) * r, std::sin(angle) * r}; }
inline P Rot(P a, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}
constexpr double kPi = 3.14159265358979323846;
inline double Deg(double d) { return d * kPi / 180.0; }

// Default outline width for character-sized art.
constexpr double kLine = 6.0;

// An image surface with its drawing context; transparent when made.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Cr cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Premultiplied native-endian ARGB32 rows, `stride()` bytes apart; flushes drawing first.
  const std::uint8_t* data() const;
  int stride() const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void SetColor(Cr cr, const Color& c);

// ---- paths (they add to the current path and leave it for the caller to paint) ----
void PathRoundRect(Cr cr, double x, double y, double w, double h, double r);
void PathEllipse(Cr cr, double cx, double cy, double rx, double ry, double angle = 0);
void PathPolygon(Cr cr, const std::vector<P>& pts);
// A polygon whose corners are rounded with radius r (clipped to half of the shorter edge).
void PathRoundPolygon(Cr cr, const std::vector<P>& pts, double r);
// A smooth curve through the points (Catmull-Rom turned into Bezier pieces).
void PathSmooth(Cr cr, const std::vector<P>& pts, bool closed, double tension = 1.0);
// Two circles joined by their outer tangents: a limb segment that tapers from ra to rb.
void PathCapsule(Cr cr, P a, double ra, P b, double rb);
// A star with `points` tips.
void PathStar(Cr cr, P c, double outer, double inner, int points, double rotation = -kPi / 2);

// ---- paint ----
// Fills the current path with `fill` and outlines it with ink of width `line`; clears the path.
void Ink(Cr cr, const Color& fill, double line = kLine, const Color& ink = kInk);
void Fill(Cr cr, const Color& fill);
void Stroke(Cr cr, const Color& color, double width);
// Fills the path with a vertical two-stop gradient between y0 and y1.
void FillVertical(Cr cr, const Color& top, const Color& bottom, double y0, double y1);

// A limb drawn as a chain of tapered capsules in two passes (ink underlay, then colour), so the
// joints read as one seamless tube.
void Limb(Cr cr, const std::vector<P>& pts, const std::vector<double>& radii, const Color& fill,
          double line = kLine);

// Cel shading: draws `shadow` inside the current path, offset by (dx, dy), so one side of the
// shape reads darker. Clears the path.
void ShadeInside(Cr cr, const Color& shadow, double dx, double dy);

// ---- lettering ----
enum class Font { Sans, Bold, BoldOblique, CondBold, CondBoldOblique, SerifBold, MonoBold };
void SelectFont(Cr cr, Font font, double size);
struct TextBox {
  double width = 0, height = 0, xBearing = 0, yBearing = 0, advance = 0;
};
TextBox MeasureText(Cr cr, Font font, double size, const std::string& text);
// Adds the outline of `text` to the path, centred horizontally on cx with its ink box centred
// vertically on cy.
void PathTextCentered(Cr cr, Font font, double size, const std::string& text, double cx, double cy);

struct Lettering {
  Font font = Font::BoldOblique;
  double size = 100;
  Color top = kWhite, bottom = kWhite;  // vertical fill gradient
  double outline = 14;                  // ink outline width
  Color ink = kInk;
  double shadow = 8;                    // drop shadow offset (down-right), 0 for none
  Color highlight = Color{1, 1, 1, 0};  // thin inner line near the top, alpha 0 for none
};
// Bold game lettering: drop shadow, fat ink outline, gradient fill, optional shine.
void DrawLettering(Cr cr, const Lettering& style, const std::string& text, double cx, double cy);

// The font folder (the DejaVu TrueType files); set once before drawing.
void SetFontDirectory(const std::string& dir);

}  // namespace artgen
