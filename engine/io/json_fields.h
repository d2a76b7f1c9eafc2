#pragma once
// JsonFields: reading the fields of a JSON object with errors that say where the fault is.
//
// Every reader of a JSON format (animator controllers, mod descriptions, weeks, stages,
// dialogue, lane-array charts) fails the same way: a std::runtime_error whose message starts
// with `where` (for instance "clip \"Idle\"") and names the key, so a content author can find
// the line at fault. Absent optional keys give the caller's fallback.
//
//   const std::string where = "state " + JsonFields::Quote(name);
//   const float speed = float(JsonFields::Number(j, "speed", where, 1));
//   const std::string title = JsonFields::String(meta, "title", "meta.json", false, "",
//                                                JsonFields::KeyMatch::IgnoreCase);
//
// KeyMatch::IgnoreCase finds "Title", "TITLE" or "title" alike (ASCII letters only): a key
// spelled exactly as asked wins; otherwise the first key, in the object's order, that matches
// ignoring case.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonFields {
 public:
  using json = nlohmann::json;
  enum class KeyMatch { Exact, IgnoreCase };

  [[noreturn]] static void Fail(const std::string& message);
  // `s` in double quotes, as error messages show names.
  static std::string Quote(std::string_view s);

  // Fails unless `j` is an object whose keys are all in `allowed` (keys starting with '_' are
  // comments and always allowed), naming the first unknown key.
  static void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where);

  // The member `key` of an object, or null when it is absent (or `j` is not an object).
  static const json* Member(const json& j, std::string_view key, KeyMatch match = KeyMatch::Exact);

  // A string member. Absent: fails when `required`, else `fallback`. Not a string: fails.
  static std::string String(const json& j, const char* key, const std::string& where, bool required,
                            std::string fallback = {}, KeyMatch match = KeyMatch::Exact);
  // A finite number member, or `fallback` when absent.
  static double Number(const json& j, const char* key, const std::string& where, double fallback,
                       KeyMatch match = KeyMatch::Exact);
  // A whole-number member within 32 bits, or `fallback` when absent ("3.0" is not whole).
  static std::int32_t Int(const json& j, const char* key, const std::string& where, std::int32_t fallback,
                          KeyMatch match = KeyMatch::Exact);
  // A true/false member, or `fallback` when absent.
  static bool Bool(const json& j, const char* key, const std::string& where, bool fallback,
                   KeyMatch match = KeyMatch::Exact);
};

}  // namespace engine
