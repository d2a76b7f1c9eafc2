#pragma once
// Colours of the art generator: straight (not premultiplied) RGBA in 0..1, with the few
// operations the painters need to derive shades from one palette entry.
#include <algorithm>
#include <cstdint>
#include <string>

namespace artgen {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  static Color Hex(std::uint32_t rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
  }
  // "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument on anything else.
  static Color Parse(const std::string& text);

  Color Mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  Color Lighter(double t) const { return Mix(Color{1, 1, 1, a}, t); }
  Color Darker(double t) const { return Mix(Color{0, 0, 0, a}, t); }
  Color Alpha(double alpha) const { return {r, g, b, alpha}; }
  // Desaturate towards the colour's own grey.
  Color Grey(double t) const {
    double y = 0.3 * r + 0.59 * g + 0.11 * b;
    return Mix(Color{y, y, y, a}, t);
  }
};

// The outline colour shared by all art: a very dark violet-brown, softer than black.
inline const Color kInk = Color::Hex(0x1c1424);
inline const Color kWhite = Color::Hex(0xffffff);

}  // namespace artgen
