/*
 * Paints a callback once onto a scratch canvas to find its ink, then again through a translate and
 * scale, so the callback runs twice and must draw the same both times.
 */
#include "fit.h"

#include <algorithm>

namespace artgen {

Box InkBounds(const Canvas& c) {
  const std::uint8_t* d = c.data();
  int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < c.height(); ++y) {
    const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(d + std::size_t(y) * c.stride());
    for (int x = 0; x < c.width(); ++x)
      if ((row[x] >> 24) > 8) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  if (x1 < 0) return {};
  return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

double DrawFitted(Cr cr, Box box, int extent, const std::function<void(Cr)>& paint, bool bottom, double maxScale) {
  Canvas probe(extent * 2, extent * 2);
  cairo_translate(probe.cr(), extent, extent);
  paint(probe.cr());
  Box b = InkBounds(probe);
  if (b.w <= 0) return 0;
  double s = std::min({box.w / b.w, box.h / b.h, maxScale});
  // Ink centre relative to the callback's own origin, which sits at pixel (extent, extent) of the
  // probe: with extent 260, ink 100 wide from x = 200 gives cx = -10.
  double cx = b.x + b.w / 2 - extent, cy = b.y + b.h / 2 - extent;
  cairo_save(cr);
  double ty = bottom ? box.y + box.h - (b.y + b.h - extent) * s : box.y + box.h / 2 - cy * s;
  cairo_translate(cr, box.x + box.w / 2 - cx * s, ty);
  cairo_scale(cr, s, s);
  paint(cr);
  cairo_restore(cr);
  return s;
}

}  // namespace artgen
