/*
 * Keeps typed settings in memory, reads them from a JSON file on first use and writes them back on
 * request. Getters and setters reach the one shared Store through Loaded, which does the reading;
 * setters only change memory and mark it dirty, and Save or SaveIfChanged brings it to disk. A
 * damaged file is moved aside and a bad entry is skipped, so callers get their defaults instead of
 * an exception. No lock guards the Store, so calls must not overlap between threads.
 */
#include "engine/io/settings.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/printable.h"
#include "engine/io/atomic_file.h"
#include "engine/io/files.h"
#include "engine/io/json_document.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
constexpr const char* kFileName = "settings.json";

struct Store {
  bool loaded = false;
  // Set when values change in memory, cleared by a successful Save.
  bool dirty = false;
  std::map<std::string, Settings::Value> values;
};
Store& S() {
  static Store s;
  return s;
}

// Gets the damaged file out of the way because the next Save writes to the same name. An empty
// result from MoveAsideUnique is taken as failure and only changes the message.
void MoveAside(const std::string& path, const std::string& why) {
  const std::string aside = Files::MoveAsideUnique(path, "corrupt");
  if (!aside.empty())
    Log::Error("Settings file \"" + path + "\" is damaged (" + why + "); kept it as \"" + aside + "\" and started with defaults");
  else
    Log::Error("Settings file \"" + path + "\" is damaged (" + why + ") and could not be moved aside; started with defaults");
}

// One entry of "values": {"type": "int"|"float"|"string", "value": ...}. Null with the reason
// when the entry cannot be a value of its type.
std::optional<Settings::Value> ReadEntry(const nlohmann::json& v, std::string& why) {
  // The order matters: operator[] on a const json must not be given a missing key, so contains
  // comes first each time.
  if (!v.is_object() || !v.contains("type") || !v["type"].is_string() || !v.contains("value")) {
    why = "not a {\"type\", \"value\"} entry";
    return std::nullopt;
  }
  const std::string type = v["type"].get<std::string>();
  const nlohmann::json& value = v["value"];
  if (type == "int") {
    // True for signed and unsigned integers, but not for 3.0, which is parsed as floating point
    // and rejected although its value is whole.
    if (value.is_number_integer()) {
      // Signed or unsigned 64-bit as read; only what an int holds is an int setting.
      if (value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                                     : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX)
        return Settings::Value(static_cast<int>(value.get<std::int64_t>()));
      why = "the integer " + value.dump() + ", out of range";
      return std::nullopt;
    }
    why = value.dump() + ", not an integer";
    return std::nullopt;
  }
  if (type == "float") {
    if (value.is_number()) {
      const double d = value.get<double>();
      // Tested as a double, because narrowing a value outside float's range is undefined. 1e39 is
      // a finite double but lies above the float maximum of about 3.4e38.
      if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return Settings::Value(static_cast<float>(d));
      why = value.dump() + ", beyond what a float holds";
      return std::nullopt;
    }
    why = value.dump() + ", not a number";
    return std::nullopt;
  }
  if (type == "string") {
    if (value.is_string()) return Settings::Value(value.get<std::string>());
    why = value.dump() + ", not a string";
    return std::nullopt;
  }
  why = "of the unknown type \"" + type + "\"";
  return std::nullopt;
}

Store& Loaded() {
  Store& s = S();
  if (s.loaded) return s;
  // Set before the reading, so a file that fails is reported once and not tried again on each
  // access.
  s.loaded = true;
  s.values.clear();
  const std::string path = Settings::FilePath();
  struct stat st{};
  // lstat looks at a link itself instead of following it, so a link fails the regular-file test
  // below.
  if (::lstat(path.c_str(), &st) != 0) return s;  // no settings yet
  // Only a regular file is read: a FIFO would hang the game at start, a link could be anything.
  if (!S_ISREG(st.st_mode)) {
    MoveAside(path, "not a regular file");
    return s;
  }
  std::string text;
  try {
    const auto bytes = Files::ReadRegularFile(path);
    text.assign(bytes.begin(), bytes.end());
  } catch (const std::exception& e) {
    // A failed read does not show that the contents are damaged, so the file is not moved aside;
    // the store starts empty.
    Log::Error(std::string("Could not read settings: ") + e.what());
    return s;
  }
  nlohmann::json j;
  try {
    j = JsonDocument::Parse(text, "not JSON");
    if (!j.is_object() || !j.contains("values") || !j["values"].is_object())
      throw std::runtime_error("no \"values\" object");
  } catch (const std::exception& e) {
    MoveAside(path, e.what());
    return s;
  }
  // A bad value loses its own key only; every other setting stays.
  for (auto& [key, v] : j["values"].items()) {
    std::string why;
    if (auto value = ReadEntry(v, why)) {
      s.values[key] = std::move(*value);
    } else {
      Log::Error("Settings file \"" + path + "\": the value of \"" + PrintableText(key) + "\" is " + PrintableText(why) +
                 "; that setting starts from its default");
    }
  }
  // Loading leaves dirty alone, so skipped entries do not by themselves make SaveIfChanged rewrite
  // the file.
  return s;
}

void Set(const std::string& key, Settings::Value v) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  // Equality includes the type: replacing int 1 with float 1 counts as a change, while storing the
  // same value again does not.
  if (it != s.values.end() && it->second == v) return;
  s.values[key] = std::move(v);
  s.dirty = true;
}
}  // namespace

std::string Settings::FilePath() { return Files::Join(Files::PersistentDataPath(), kFileName); }

// The default also covers a key stored under another type. Nothing is converted: a stored float 2
// gives def here, and GetFloat treats a stored int the same way.
int Settings::GetInt(const std::string& key, int def) {
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return def;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return def;
}
float Settings::GetFloat(const std::string& key, float def) {
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return def;
}
std::string Settings::GetString(const std::string& key, const std::string& def) {
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return def;
  if (auto* str = std::get_if<std::string>(&it->second)) return *str;
  return def;
}
void Settings::SetInt(const std::string& key, int v) { Set(key, v); }
bool Settings::SetFloat(const std::string& key, float v) {
  // JSON has no NaN or infinity: such a value could not be saved and read back.
  if (!std::isfinite(v)) {
    Log::Error("The setting \"" + PrintableText(key) + "\" cannot be " + (std::isnan(v) ? "NaN" : "infinite") +
               "; it keeps its value");
    return false;
  }
  Set(key, v);
  return true;
}
void Settings::SetString(const std::string& key, const std::string& v) { Set(key, v); }
// True for a value of any type, so a typed getter may still return its default for this key.
bool Settings::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }
void Settings::DeleteKey(const std::string& key) {
  // Loaded comes first so that keys from the file can be deleted even when this is the first
  // access.
  if (Loaded().values.erase(key)) S().dirty = true;
}
void Settings::DeleteAll() {
  auto& s = Loaded();
  // Has to be tested before clear; afterwards the store would always look empty and the deletion
  // would not be saved.
  if (!s.values.empty()) s.dirty = true;
  s.values.clear();
}
std::optional<Settings::Value> Settings::Get(const std::string& key) {
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  return it->second;
}
// A copy in ascending key order, which comes from the map; later changes do not affect it.
std::vector<std::pair<std::string, Settings::Value>> Settings::All() {
  auto& s = Loaded();
  return {s.values.begin(), s.values.end()};
}

bool Settings::Save(std::string* error) {
  auto& s = Loaded();
  // Made an object explicitly: with no settings a default json would be saved as null, which
  // Loaded rejects as damaged.
  nlohmann::json values = nlohmann::json::object();
  for (auto& [k, v] : s.values) {
    // The type names must match those ReadEntry accepts, or the setting is dropped at the next
    // load.
    if (auto* i = std::get_if<int>(&v)) values[k] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&v)) values[k] = {{"type", "float"}, {"value", *f}};
    else values[k] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
  }
  nlohmann::json doc = {{"version", 1}, {"values", values}};
  try {
    // The replace handler substitutes invalid UTF-8 in keys or strings, where the default handler
    // would throw and prevent the whole save.
    AtomicFile::WriteInside(Files::PersistentDataPath(), kFileName,
                            doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
    // Reached only when the write did not throw, so after a failure SaveIfChanged tries again.
    s.dirty = false;
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Could not save settings: ") + e.what());
    if (error) *error = e.what();
    return false;
  }
}

void Settings::SaveIfChanged() {
  // Asks S() and not Loaded(), so a store that was never used does not cause the file to be read.
  if (S().loaded && S().dirty) Save();
}

void Settings::Unload() {
  // Drops unsaved changes as well; the next access reads the file again.
  S() = Store{};
}

}  // namespace engine
