// gloamreel settings list | get KEY | set KEY VALUE [--type int|float|string]
//
// `set` stores a key the game uses (the settings table, core/settings_keys.h, prefix keys such
// as "slectedWeek3" included) as the type the game reads it as, and refuses a value of another
// type; an unknown key is typed by how its value looks (or by --type). `get` prints the value
// alone, for scripts; `list` shows every stored key with its value and type, then the table's
// keys that are not stored, with their types and the defaults the game uses.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/base/printable.h"
#include "core/settings_keys.h"
#include "engine/io/settings.h"

namespace gloamreel_app {
namespace {
using Gloamreel::SettingKey;
using Gloamreel::SettingType;

std::string FloatText(float f) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", double(f));
  return buf;
}
// The value alone, as `get` prints it (strings as they are, control characters escaped).
std::string Bare(const engine::Settings::Value& v) {
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return FloatText(*f);
  return engine::PrintableText(std::get<std::string>(v));
}
const char* TypeOf(const engine::Settings::Value& v) {
  if (std::holds_alternative<int>(v)) return "int";
  if (std::holds_alternative<float>(v)) return "float";
  return "string";
}
std::string Show(const engine::Settings::Value& v) {
  const std::string shown = std::holds_alternative<std::string>(v) ? "\"" + Bare(v) + "\"" : Bare(v);
  return shown + " (" + TypeOf(v) + ")";
}
std::string DefaultOf(const SettingKey& k) {
  switch (k.type) {
    case SettingType::Int: return std::to_string(k.intDefault);
    case SettingType::Float: return FloatText(k.floatDefault);
    case SettingType::String: return "\"" + std::string(k.stringDefault) + "\"";
  }
  return "";
}
// How a key of the table is written, for `list`: "slectedWeek<N>", "modWeekScore:<mod>/<week>".
std::string Spelled(const SettingKey& k) {
  switch (k.form) {
    case Gloamreel::KeyForm::Exact: return k.key;
    case Gloamreel::KeyForm::Numbered: return std::string(k.key) + "<N>";
    case Gloamreel::KeyForm::Named: return std::string(k.key) + "<mod>/<week>";
  }
  return k.key;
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
    const auto stored = Settings::All();
    for (auto& [k, v] : stored) std::printf("%s = %s\n", engine::PrintableText(k).c_str(), Show(v).c_str());
    bool heading = false;
    for (const SettingKey& k : Gloamreel::settings_keys::kAll) {
      if (k.form == Gloamreel::KeyForm::Exact && Settings::HasKey(k.key)) continue;
      if (!heading) std::printf("# not stored, the game uses its defaults:\n");
      heading = true;
      std::printf("%s = %s (%s)\n", Spelled(k).c_str(), DefaultOf(k).c_str(), Gloamreel::SettingTypeName(k.type));
    }
    return 0;
  }
  if (a[0] == "get" && a.size() == 2) {
    auto v = Settings::Get(a[1]);
    if (!v) {
      const SettingKey* known = Gloamreel::settings_keys::Find(a[1]);
      if (known)
        std::fprintf(stderr, "\"%s\" is not stored (the game uses its default, %s)\n", engine::PrintableText(a[1]).c_str(),
                     DefaultOf(*known).c_str());
      else
        std::fprintf(stderr, "no setting \"%s\"\n", engine::PrintableText(a[1]).c_str());
      return 1;
    }
    std::printf("%s\n", Bare(*v).c_str());
    return 0;
  }
  if (a[0] == "set" && (a.size() == 3 || (a.size() == 5 && a[3] == "--type"))) {
    const std::string& key = a[1];
    const std::string& value = a[2];
    std::string type = a.size() == 5 ? a[4] : "";
    int i;
    float f;
    const std::string shown = engine::PrintableText(value);
    // A key the game uses is stored as the type the game reads it as.
    if (const SettingKey* known = Gloamreel::settings_keys::Find(key)) {
      const std::string wanted = Gloamreel::SettingTypeName(known->type);
      if (!type.empty() && type != wanted) {
        std::fprintf(stderr, "\"%s\" is a%s %s setting, not %s\n", engine::PrintableText(key).c_str(),
                     wanted == "int" ? "n" : "", wanted.c_str(), engine::PrintableText(type).c_str());
        return 1;
      }
      const bool fits = known->type == SettingType::Int     ? ParseInt(value, i)
                        : known->type == SettingType::Float ? ParseFloat(value, f)
                                                            : true;
      if (!fits) {
        const bool switchWord = value == "true" || value == "false" || value == "on" || value == "off";
        std::fprintf(stderr, "\"%s\" is a%s %s setting: \"%s\" is not %s\n", engine::PrintableText(key).c_str(),
                     wanted == "int" ? "n" : "", wanted.c_str(), shown.c_str(),
                     known->type == SettingType::Float ? "a finite number"
                     : switchWord                      ? "a whole number (a switch is 0 for off, 1 for on)"
                                                       : "a whole number");
        return 1;
      }
      type = wanted;
    }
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
