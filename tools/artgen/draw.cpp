/*
 * Wraps cairo in a small painting kit: a canvas, path builders, painters and text. The Path
 * functions only add to the current path, so several shapes can be gathered before one call to
 * Ink, Fill or Stroke paints them and leaves the path empty. Code that needs a shape again after
 * painting must copy the path first, as DrawLettering does. Text goes through SelectFont, which
 * takes its face from a cache held by each thread and opened on first use.
 */
#include "draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <mutex>
#include <stdexcept>

namespace artgen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

const std::uint8_t* Canvas::data() const {
  // Flushing makes cairo finish pending drawing before the pixels are read. The pointer belongs to
  // the surface and ends with the Canvas.
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

int Canvas::stride() const { return cairo_image_surface_get_stride(surface_); }

void SetColor(Cr cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void PathRoundRect(Cr cr, double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side so that the corner arcs cannot overlap: a 10 by 40
  // box with r 20 gets 5.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void PathEllipse(Cr cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // The scale turns a unit circle into the ellipse. Restoring before any painting keeps a later
  // stroke evenly wide, since the points are already fixed while the pen is not. Both radii must
  // be non-zero, because cairo rejects a scale of 0.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void PathPolygon(Cr cr, const std::vector<P>& pts) {
  if (pts.empty()) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

void PathRoundPolygon(Cr cr, const std::vector<P>& pts, double r) {
  const size_t n = pts.size();
  if (n < 3) return;
  cairo_new_sub_path(cr);
  // The extra pass with i equal to n only draws the last edge back to the start. Each corner uses
  // at most half of its two edges, so neighbours cannot overlap: with r 6, an edge of length 10
  // allows 5. Edges of length zero skip the division.
  for (size_t i = 0; i <= n; ++i) {
    P prev = pts[(i + n - 1) % n], cur = pts[i % n], next = pts[(i + 1) % n];
    double la = Len(prev - cur), lb = Len(next - cur);
    double rr = std::min({r, la / 2, lb / 2});
    P a = cur + (prev - cur) * (la > 0 ? rr / la : 0);
    P b = cur + (next - cur) * (lb > 0 ? rr / lb : 0);
    if (i == 0) cairo_move_to(cr, a.x, a.y);
    else cairo_line_to(cr, a.x, a.y);
    if (i < n) {
      P c1 = Lerp(a, cur, 0.55), c2 = Lerp(b, cur, 0.55);
      cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
    }
  }
  cairo_close_path(cr);
}

void PathSmooth(Cr cr, const std::vector<P>& pts, bool closed, double tension) {
  const size_t n = pts.size();
  if (n < 2) return;
  auto at = [&](long i) -> P {
    // Closed curves wrap round, and the added n handles negative indexes: for four points, -1
    // becomes 3. Open curves repeat their end points instead.
    if (closed) return pts[(i % long(n) + long(n)) % long(n)];
    return pts[std::clamp<long>(i, 0, long(n) - 1)];
  };
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  const long segs = closed ? long(n) : long(n) - 1;
  for (long i = 0; i < segs; ++i) {
    P p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // This is the Bezier form of a Catmull-Rom spline, so the curve passes through every given
    // point. A tension of 1 is the standard curve and 0 gives straight edges.
    P c1 = p1 + (p2 - p0) * (tension / 6.0);
    P c2 = p2 - (p3 - p1) * (tension / 6.0);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
  }
  if (closed) cairo_close_path(cr);
}

void PathCapsule(Cr cr, P a, double ra, P b, double rb) {
  P d = b - a;
  double dist = Len(d);
  cairo_new_sub_path(cr);
  // When one circle lies inside the other there is no common tangent, so the larger circle alone
  // is the outline. This also covers two equal points, where the division by dist below would
  // fail.
  if (dist <= std::fabs(ra - rb) + 1e-6) {
    P c = ra >= rb ? a : b;
    cairo_arc(cr, c.x, c.y, std::max(ra, rb), 0, 2 * kPi);
    cairo_close_path(cr);
    return;
  }
  double th = std::atan2(d.y, d.x);
  // phi is the angle from the axis to the tangent points. For radii 20 and 10 at distance 20 it is
  // 60 degrees: the arc round a covers 240 degrees, the one round b 120, and cairo joins them with
  // the straight sides.
  double phi = std::acos(std::clamp((ra - rb) / dist, -1.0, 1.0));
  cairo_arc(cr, a.x, a.y, ra, th + phi, th - phi + 2 * kPi);
  cairo_arc(cr, b.x, b.y, rb, th - phi, th + phi);
  cairo_close_path(cr);
}

void PathStar(Cr cr, P c, double outer, double inner, int points, double rotation) {
  std::vector<P> pts;
  for (int i = 0; i < points * 2; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    pts.push_back(c + Polar(rotation + i * kPi / points, r));
  }
  PathPolygon(cr, pts);
}

void Ink(Cr cr, const Color& fill, double line, const Color& ink) {
  SetColor(cr, fill);
  cairo_fill_preserve(cr);
  if (line > 0) {
    SetColor(cr, ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
  } else {
    // Without an outline the path is cleared by hand, so that Ink leaves it empty in both cases.
    cairo_new_path(cr);
  }
}

void Fill(Cr cr, const Color& fill) {
  SetColor(cr, fill);
  cairo_fill(cr);
}

void Stroke(Cr cr, const Color& color, double width) {
  SetColor(cr, color);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void FillVertical(Cr cr, const Color& top, const Color& bottom, double y0, double y1) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void Limb(Cr cr, const std::vector<P>& pts, const std::vector<double>& radii, const Color& fill, double line) {
  // All segments are inked at a larger size first and then filled on top, so the outline runs
  // round the whole limb and no ink shows at the joints. The winding rule keeps overlapping
  // capsules solid. radii needs an entry for every point.
  for (int pass = 0; pass < 2; ++pass) {
    double grow = pass == 0 ? line : 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) PathCapsule(cr, pts[i], radii[i] + grow, pts[i + 1], radii[i + 1] + grow);
    if (pass == 0 && line <= 0) {
      cairo_new_path(cr);
      continue;
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Fill(cr, pass == 0 ? kInk : fill);
  }
}

void ShadeInside(Cr cr, const Color& shadow, double dx, double dy) {
  // The shadow is the part of the shape that its shifted copy leaves bare: the even-odd rule fills
  // the rectangle outside the copy, and the clip trims it to the shape. A dx of -6 shades a strip
  // along the right side. The path is used up, so the shape itself has to be painted beforehand.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_rectangle(cr, x1 - 1, y1 - 1, x2 - x1 + 2, y2 - y1 + 2);
  cairo_translate(cr, dx, dy);
  cairo_append_path(cr, path);
  Fill(cr, shadow);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_path_destroy(path);
}

// ---- fonts ----
namespace {

std::string& FontDir() {
  static std::string dir = "/usr/share/fonts/truetype/dejavu";
  return dir;
}

const char* FontFile(Font f) {
  switch (f) {
    case Font::Sans: return "DejaVuSans.ttf";
    case Font::Bold: return "DejaVuSans-Bold.ttf";
    case Font::BoldOblique: return "DejaVuSans-BoldOblique.ttf";
    case Font::CondBold: return "DejaVuSansCondensed-Bold.ttf";
    case Font::CondBoldOblique: return "DejaVuSansCondensed-BoldOblique.ttf";
    case Font::SerifBold: return "DejaVuSerif-Bold.ttf";
    case Font::MonoBold: return "DejaVuSansMono-Bold.ttf";
  }
  return "DejaVuSans.ttf";
}

// FreeType faces are not safe to share between threads, so every drawing thread opens its own.
struct ThreadFonts {
  FT_Library lib = nullptr;
  std::array<cairo_font_face_t*, 7> faces{};
  std::array<FT_Face, 7> ftFaces{};
  ~ThreadFonts() {
    // Released in reverse order of creation: the cairo faces use the FreeType faces, which in turn
    // belong to the library.
    for (auto* f : faces)
      if (f) cairo_font_face_destroy(f);
    for (auto f : ftFaces)
      if (f) FT_Done_Face(f);
    if (lib) FT_Done_FreeType(lib);
  }
  cairo_font_face_t* Get(Font font) {
    // The enum value is the index into both arrays, so a further font needs larger arrays as well
    // as a file name in FontFile.
    int i = int(font);
    if (faces[i]) return faces[i];
    if (!lib && FT_Init_FreeType(&lib) != 0) throw std::runtime_error("cannot start FreeType");
    std::string path = FontDir() + "/" + FontFile(font);
    if (FT_New_Face(lib, path.c_str(), 0, &ftFaces[i]) != 0) throw std::runtime_error("cannot open font " + path);
    faces[i] = cairo_ft_font_face_create_for_ft_face(ftFaces[i], 0);
    return faces[i];
  }
};

thread_local ThreadFonts tFonts;

}  // namespace

// The directory is shared by all threads without a lock, so set it before drawing starts. Faces
// already opened stay in use.
void SetFontDirectory(const std::string& dir) { FontDir() = dir; }

void SelectFont(Cr cr, Font font, double size) {
  cairo_set_font_face(cr, tFonts.Get(font));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
}

TextBox MeasureText(Cr cr, Font font, double size, const std::string& text) {
  SelectFont(cr, font, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return {e.width, e.height, e.x_bearing, e.y_bearing, e.x_advance};
}

void PathTextCentered(Cr cr, Font font, double size, const std::string& text, double cx, double cy) {
  TextBox b = MeasureText(cr, font, size, text);
  // Centres the visible ink, not the advance width. With a width of 40, a left bearing of 2 and cx
  // 100, the text starts at 78 and its ink spans 80 to 120.
  cairo_move_to(cr, cx - b.width / 2 - b.xBearing, cy - b.height / 2 - b.yBearing);
  cairo_text_path(cr, text.c_str());
}

void DrawLettering(Cr cr, const Lettering& s, const std::string& text, double cx, double cy) {
  TextBox b = MeasureText(cr, s.font, s.size, text);
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (s.shadow > 0) {
    PathTextCentered(cr, s.font, s.size, text, cx + s.shadow, cy + s.shadow);
    SetColor(cr, s.ink);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s.outline);
    cairo_stroke(cr);
  }
  PathTextCentered(cr, s.font, s.size, text, cx, cy);
  SetColor(cr, s.ink);
  cairo_set_line_width(cr, s.outline);
  // The outline is stroked before the fill, so the gradient covers its inner half and the letters
  // keep their full weight.
  cairo_stroke_preserve(cr);
  cairo_path_t* glyphs = cairo_copy_path(cr);
  FillVertical(cr, s.top, s.bottom, cy - b.height / 2, cy + b.height / 2);
  if (s.highlight.a > 0) {
    cairo_save(cr);
    cairo_append_path(cr, glyphs);
    cairo_clip(cr);
    // The band is wider than the text and relies on the glyph clip for its shape. For a height of
    // 50 it starts 2 above the ink and ends 16 below its top.
    cairo_rectangle(cr, cx - b.width, cy - b.height / 2 - 2, b.width * 2, b.height * 0.36);
    Fill(cr, s.highlight);
    cairo_restore(cr);
  }
  cairo_path_destroy(glyphs);
  cairo_restore(cr);
}

}  // namespace artgen
