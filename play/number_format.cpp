/*
 * Formats floats by letting snprintf round to a given number of significant digits, then laying
 * the bare digits and exponent out by hand. Both public functions share Digits and Positional;
 * they differ in how many digits they ask for and in whether exponent form is possible.
 */
#include "play/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Gloamreel {
namespace {

std::string PointDecimal(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

// Digits and exponent of `value` at `precision` significant digits: 1234.5 at 5 -> "12345", 3.
void Digits(float value, int precision, std::string& digits, int& exponent) {
  char buf[64];
  // Rounding happens here and can raise the exponent: 9.96 at 2 digits prints as 1.0e+01 and ends
  // as "1" with exponent 1. The sign is dropped because Positional adds it.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(std::fabs(value)));
  const std::string s = buf;
  const auto e = s.find('e');
  digits.clear();
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  exponent = std::atoi(s.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Plain positional notation of the digits d1 d2 ... times 10^exponent.
std::string Positional(bool negative, const std::string& digits, int exponent) {
  std::string out = negative ? "-" : "";
  // The three cases by example: "25" with exponent -3 gives 0.0025, "12" with 3 gives 1200, and
  // "12345" with 3 gives 1234.5.
  if (exponent < 0) {
    out += "0.";
    out.append(std::size_t(-exponent - 1), '0');
    out += digits;
  } else if (int(digits.size()) <= exponent + 1) {
    out += digits;
    out.append(std::size_t(exponent + 1 - int(digits.size())), '0');
  } else {
    out += digits.substr(0, std::size_t(exponent + 1)) + "." + digits.substr(std::size_t(exponent + 1));
  }
  return out;
}

std::string Special(float value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string FormatGeneral(float value) {
  if (!std::isfinite(value)) return Special(value);
  if (value == 0) return "0";
  std::string digits;
  int exponent = 0;
  Digits(value, 7, digits, exponent);
  // 1234567 has exponent 6 and stays positional, while 12345678 has 7 and becomes 1.234568E+07.
  if (exponent >= -5 && exponent < 7) return Positional(value < 0, digits, exponent);
  // d.dddE+XX
  std::string out = value < 0 ? "-" : "";
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + buf;
}

std::string FormatShortest(float value) {
  if (!std::isfinite(value)) return Special(value);
  if (value == 0) return "0";
  std::string digits;
  int exponent = 0;
  // Nine significant digits tell any two floats apart, so no further try is needed. 1200.5 fails
  // as 1000 and 1200 before five digits read back equal.
  for (int precision = 1; precision <= 9; ++precision) {
    Digits(value, precision, digits, exponent);
    const std::string text = PointDecimal(Positional(value < 0, digits, exponent));
    if (std::strtof(text.c_str(), nullptr) == value) return text;
  }
  return PointDecimal(Positional(value < 0, digits, exponent));
}

}  // namespace Gloamreel
