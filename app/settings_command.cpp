// gloamreel settings list | get KEY | set KEY VALUE [--type int|float|string]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/base/printable.h"
#include "engine/io/settings.h"

namespace gloamreel_app {
namespace {
std::string Show(const engine::Settings::Value& v) {
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i) + " (int)";
  if (auto* f = std::get_if<float>(&v)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", double(*f));
    return std::string(buf) + " (float)";
  }
  return "\"" + engine::PrintableText(std::get<std::string>(v)) + "\" (string)";
}
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  out = int(v);
  return true;
}
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (*end || errno || !std::isfinite(v)) return false;
  out = v;
  return true;
}
// "nan", "inf", "1e300": numbers no setting can hold (a float setting must be finite to be
// saved and read back).
bool IsNonFiniteNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  return !*end && (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max());
}
}  // namespace

int RunSettingsCommand(const std::vector<std::string>& a) {
  using engine::Settings;
  if (a.empty()) {
    std::fprintf(stderr, "usage: gloamreel settings list | get KEY | set KEY VALUE [--type int|float|string]\n");
    return 2;
  }
  if (a[0] == "list" && a.size() == 1) {
    for (auto& [k, v] : Settings::All())
      std::printf("%s = %s\n", engine::PrintableText(k).c_str(), Show(v).c_str());
    return 0;
  }
  if (a[0] == "get" && a.size() == 2) {
    auto v = Settings::Get(a[1]);
    if (!v) {
      std::fprintf(stderr, "no setting \"%s\"\n", engine::PrintableText(a[1]).c_str());
      return 1;
    }
    std::printf("%s\n", Show(*v).c_str());
    return 0;
  }
  if (a[0] == "set" && (a.size() == 3 || (a.size() == 5 && a[3] == "--type"))) {
    const std::string& key = a[1];
    const std::string& value = a[2];
    std::string type = a.size() == 5 ? a[4] : "";
    int i;
    float f;
    const std::string shown = engine::PrintableText(value);
    if ((type.empty() || type == "float") && IsNonFiniteNumber(value)) {
      std::fprintf(stderr, "\"%s\" is not a finite number a setting can hold%s\n", shown.c_str(),
                   type.empty() ? " (--type string stores it as text)" : "");
      return 1;
    }
    if (type.empty()) type = ParseInt(value, i) ? "int" : ParseFloat(value, f) ? "float" : "string";
    if (type == "int") {
      if (!ParseInt(value, i)) { std::fprintf(stderr, "\"%s\" is not an integer\n", shown.c_str()); return 1; }
      Settings::SetInt(key, i);
    } else if (type == "float") {
      if (!ParseFloat(value, f)) { std::fprintf(stderr, "\"%s\" is not a number\n", shown.c_str()); return 1; }
      if (!Settings::SetFloat(key, f)) return 1;
    } else if (type == "string") {
      Settings::SetString(key, value);
    } else {
      std::fprintf(stderr, "unknown type \"%s\" (int, float or string)\n", engine::PrintableText(type).c_str());
      return 2;
    }
    std::string error;
    if (!Settings::Save(&error)) {
      std::fprintf(stderr, "gloamreel settings: \"%s\" was not saved: %s\n", engine::PrintableText(key).c_str(),
                   engine::PrintableText(error).c_str());
      return 1;
    }
    std::printf("%s = %s\n", engine::PrintableText(key).c_str(), Show(*Settings::Get(key)).c_str());
    return 0;
  }
  std::fprintf(stderr, "usage: gloamreel settings list | get KEY | set KEY VALUE [--type int|float|string]\n");
  return 2;
}

}  // namespace gloamreel_app
