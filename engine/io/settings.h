#pragma once
// The persistent key-value settings store: integers, floats and strings by key, kept in
// "settings.json" in the persistent data folder. Reads never fail: a missing key gives the
// default asked for. Changes are written atomically at the end of the frame that made them
// (the frame function calls SaveIfChanged). A file that cannot be read as a whole (not JSON,
// not a regular file) is moved aside under a name of its own, logged, and the game goes on with
// defaults; a single bad value (an int out of range, a float beyond a float, a wrong type)
// loses only its own key, logged.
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
  // NaN and infinities are refused (logged; false): they could not be saved.
  static bool SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::optional<Value> Get(const std::string& key);
  static std::vector<std::pair<std::string, Value>> All();

  // Writes now. Logs (does not throw) when the disk refuses, and then returns false with the
  // reason in `error`.
  static bool Save(std::string* error = nullptr);
  static void SaveIfChanged();
  // Forgets what is in memory; the next access reads the file of the current data folder.
  static void Unload();
  static std::string FilePath();
};

}  // namespace engine
