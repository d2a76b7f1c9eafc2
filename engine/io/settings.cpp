#include "engine/io/settings.h"

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
struct Store {
  bool loaded = false;
  bool dirty = false;
  std::map<std::string, Settings::Value> values;
};
Store& S() {
  static Store s;
  return s;
}

void MoveAside(const std::string& path, const std::string& why) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
  std::string aside = path + ".corrupt-" + std::to_string(stamp);
  if (Files::Rename(path, aside))
    Log::Error("Settings file \"" + path + "\" is damaged (" + why + "); kept it as \"" + aside + "\" and started with defaults");
  else
    Log::Error("Settings file \"" + path + "\" is damaged (" + why + ") and could not be moved aside; started with defaults");
}

Store& Loaded() {
  Store& s = S();
  if (s.loaded) return s;
  s.loaded = true;
  s.values.clear();
  std::string path = Settings::FilePath();
  if (!Files::Exists(path)) return s;
  std::string text;
  try {
    text = Files::ReadAllText(path);
  } catch (const std::exception& e) {
    Log::Error(std::string("Could not read settings: ") + e.what());
    return s;
  }
  try {
    auto j = nlohmann::json::parse(text);
    if (!j.is_object() || !j.contains("values") || !j["values"].is_object())
      throw std::runtime_error("no \"values\" object");
    std::map<std::string, Settings::Value> values;
    for (auto& [key, v] : j["values"].items()) {
      if (!v.is_object() || !v.contains("type") || !v.contains("value")) throw std::runtime_error("bad entry \"" + key + "\"");
      const std::string type = v["type"].get<std::string>();
      if (type == "int") values[key] = v["value"].get<int>();
      else if (type == "float") values[key] = v["value"].get<float>();
      else if (type == "string") values[key] = v["value"].get<std::string>();
      else throw std::runtime_error("unknown type \"" + type + "\" for \"" + key + "\"");
    }
    s.values = std::move(values);
  } catch (const std::exception& e) {
    MoveAside(path, e.what());
  }
  return s;
}

void Set(const std::string& key, Settings::Value v) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == v) return;
  s.values[key] = std::move(v);
  s.dirty = true;
}
}  // namespace

std::string Settings::FilePath() { return Files::Join(Files::PersistentDataPath(), "settings.json"); }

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
void Settings::SetFloat(const std::string& key, float v) { Set(key, v); }
void Settings::SetString(const std::string& key, const std::string& v) { Set(key, v); }
bool Settings::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }
void Settings::DeleteKey(const std::string& key) {
  if (Loaded().values.erase(key)) S().dirty = true;
}
void Settings::DeleteAll() {
  auto& s = Loaded();
  if (!s.values.empty()) s.dirty = true;
  s.values.clear();
}
std::optional<Settings::Value> Settings::Get(const std::string& key) {
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  return it->second;
}
std::vector<std::pair<std::string, Settings::Value>> Settings::All() {
  auto& s = Loaded();
  return {s.values.begin(), s.values.end()};
}

void Settings::Save() {
  auto& s = Loaded();
  nlohmann::json values = nlohmann::json::object();
  for (auto& [k, v] : s.values) {
    if (auto* i = std::get_if<int>(&v)) values[k] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&v)) values[k] = {{"type", "float"}, {"value", *f}};
    else values[k] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
  }
  nlohmann::json doc = {{"version", 1}, {"values", values}};
  try {
    Files::WriteAtomic(FilePath(), doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
    s.dirty = false;
  } catch (const std::exception& e) {
    Log::Error(std::string("Could not save settings: ") + e.what());
  }
}

void Settings::SaveIfChanged() {
  if (S().loaded && S().dirty) Save();
}

void Settings::Unload() {
  S() = Store{};
}

}  // namespace engine
