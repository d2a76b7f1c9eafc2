#pragma once
// Scenery helpers for backgrounds: stepped gradients (flat bands compress well and fit the
// flat style), seeded scatter, clouds, stars, skylines, spotlight beams and music notes.
#include <cstdint>

#include "draw.h"

namespace artgen {

// A small deterministic random source (the same seed always gives the same scenery).
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed * 2654435761u + 1) {}
  double Next() {
    s_ = s_ * 1664525u + 1013904223u;
    return (s_ >> 8) / double(1 << 24);
  }
  double Range(double a, double b) { return a + (b - a) * Next(); }

 private:
  std::uint32_t s_;
};

// Horizontal bands stepping from `top` to `bottom` over the rectangle.
void Bands(Cr cr, double x, double y, double w, double h, const Color& top, const Color& bottom, int steps);
void Stars(Cr cr, double w, double h, int count, std::uint32_t seed, const Color& c);
void Cloud(Cr cr, P at, double s, const Color& c, double line = kLine);
// A row of building blocks along the baseline y, heights between hmin and hmax, lit windows.
void Skyline(Cr cr, double x0, double x1, double y, double hmin, double hmax, std::uint32_t seed, const Color& c,
             const Color& windows, double line = 5);
void Beam(Cr cr, P top, double angle, double length, double w0, double w1, const Color& c);
void MusicNote(Cr cr, P at, double s, const Color& c, double angle = 0);
// Rolling hills along y with the given amplitude.
void Hills(Cr cr, double w, double y, double amp, std::uint32_t seed, const Color& c, double line = kLine);
// A floor: flat fill from y to the bottom with a lighter rim and perspective planks.
void Planks(Cr cr, double w, double y, double h, const Color& c, int planks, double line = kLine);

}  // namespace artgen
