/*
 * Turns the text of a field into a number and a number back into short text. Both parsers trim
 * spaces and tabs, drop one leading plus and return nothing unless std::from_chars uses up all
 * that is left, so "12px" is refused rather than read as 12.
 */
#include "editors/editor_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Gloamreel {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<float> ParseFiniteFloat(std::string_view text) {
  text = Trim(text);
  // from_chars reads a minus sign but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars also reads "inf" and "nan", and 1e39 fits a double but not a float.
  if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return std::nullopt;
  return float(v);
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string Rounded3(float value) {
  if (!std::isfinite(value)) return "0";
  double r = std::round(double(value) * 1000.0) / 1000.0;
  // -0.0004 rounds to -0.0, which equals 0 and is replaced here.
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", r);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // 10 goes from "10.000" to "10." to "10": the point keeps the whole part's zeros.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace Gloamreel
