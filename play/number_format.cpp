#include "play/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Gloamreel {

std::string FormatGeneral(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  char buf[48];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    // The C library may print the locale's decimal point: read it back with a point.
    std::string text = buf;
    for (char& c : text)
      if (c == ',') c = '.';
    if (std::strtof(buf, nullptr) == value) return text;
  }
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  return buf;
}

}  // namespace Gloamreel
