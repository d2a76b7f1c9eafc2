/*
 * Places rectangles on one sheet without overlap and picks, among the widths tried, the one with
 * the smallest area. ShelfPack fixes the placing order once, then runs PackAt over it at growing
 * widths and compares the heights returned. Each trial overwrites the positions in the caller's
 * rectangles, so the winning width has to be packed again at the end.
 */
#include "packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace artgen {

namespace {

struct Shelf {
  int y, height, used;
};

// Packs at one sheet width; returns the height used (or a huge value when a rect is too wide).
int PackAt(std::vector<PackRect>& rects, const std::vector<int>& order, int width, int pad) {
  std::vector<Shelf> shelves;
  int bottom = pad;
  for (int i : order) {
    PackRect& r = rects[i];
    if (r.w + 2 * pad > width) return 1 << 30;
    Shelf* fit = nullptr;
    for (Shelf& s : shelves)
      if (s.height >= r.h && s.used + r.w + pad <= width) {
        fit = &s;
        break;
      }
    if (!fit) {
      // The first rectangle fixes the shelf's height, and tallest-first order means later ones fit
      // under it. With pad 2 and height 30, the shelf sits at y 2 and the next starts at 34.
      shelves.push_back({bottom, r.h, pad});
      bottom += r.h + pad;
      fit = &shelves.back();
    }
    r.x = fit->used;
    r.y = fit->y;
    fit->used += r.w + pad;
  }
  return bottom;
}

}  // namespace

PackSize ShelfPack(std::vector<PackRect>& rects, int padding, int maxSize) {
  if (rects.empty()) return {1, 1};
  std::vector<int> order(rects.size());
  std::iota(order.begin(), order.end(), 0);
  // Ties keep their input order, so equal input gives an equal layout.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (rects[a].h != rects[b].h) return rects[a].h > rects[b].h;
    return rects[a].w > rects[b].w;
  });
  long long area = 0;
  int widest = 0;
  for (auto& r : rects) {
    area += (long long)(r.w + padding) * (r.h + padding);
    widest = std::max(widest, r.w + 2 * padding);
  }
  int best = -1;
  long long bestArea = 0;
  int bestH = 0;
  // An area of 10000 starts at 70 rather than the square side of 100, so tall sheets are tried
  // too.
  int start = std::max(widest, int(std::sqrt(double(area)) * 0.7));
  for (int w = start; w <= maxSize; w += 16) {
    int h = PackAt(rects, order, w, padding);
    if (h > maxSize) continue;
    long long a = (long long)w * h;
    if (best < 0 || a < bestArea || (a == bestArea && std::max(w, h) < std::max(best, bestH))) {
      best = w;
      bestArea = a;
      bestH = h;
    }
    if (h < w / 2) break;  // wider only gets flatter from here on
  }
  if (best < 0)
    throw std::runtime_error("frames do not fit in a " + std::to_string(maxSize) + "x" + std::to_string(maxSize) +
                             " sheet");
  PackAt(rects, order, best, padding);
  return {best, bestH};
}

}  // namespace artgen
