#pragma once
// The persistent key-value settings store: integers, floats and strings by key, kept in
// "settings.json" in the persistent data folder. Reads never fail: a missing key gives the
// default asked for. Changes are written atomically at the end of the frame that made them
// (the frame function calls SaveIfChanged). A damaged file is moved aside, logged, and the
// game goes on with defaults.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Settings {
 public:
  using Value = std::variant<int, float, std::string>;

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::optional<Value> Get(const std::string& key);
  static std::vector<std::pair<std::string, Value>> All();

  // Writes now if anything changed. Logs (does not throw) when the disk refuses.
  static void Save();
  static void SaveIfChanged();
  // Forgets what is in memory; the next access reads the file of the current data folder.
  static void Unload();
  static std::string FilePath();
};

}  // namespace engine
