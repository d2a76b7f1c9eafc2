/*
 * Reads typed members out of a parsed JSON object and turns a wrong shape into an exception. The
 * typed readers share one path: Member finds the key, a null result gives the fallback (or an
 * error for a required string), and a value that is present must have the right type before it is
 * converted. Nothing is kept between calls.
 */
#include "engine/io/json_fields.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// Folds A to Z alone, so the bytes of a multi-byte UTF-8 character must match exactly and the
// locale has no say.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void JsonFields::Fail(const std::string& message) { throw std::runtime_error(message); }

std::string JsonFields::Quote(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 2);
  r += '"';
  r.append(s);
  r += '"';
  return r;
}

void JsonFields::CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  if (!j.is_object()) Fail(where + " must be a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    // The empty test guards the k[0] after it; an empty key goes on to the allowed list.
    if (!k.empty() && k[0] == '_') continue;
    if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }) == allowed.end())
      Fail(where + ": unknown key " + Quote(k));
  }
}

const JsonFields::json* JsonFields::Member(const json& j, std::string_view key, KeyMatch match) {
  if (!j.is_object()) return nullptr;
  // The exact lookup runs first, so asking for "title" gets "title" even when "Title" comes
  // earlier in the object.
  auto it = j.find(key);
  if (it != j.end()) return &*it;
  if (match == KeyMatch::IgnoreCase)
    for (auto m = j.begin(); m != j.end(); ++m)
      if (SameIgnoringCase(m.key(), key)) return &*m;
  return nullptr;
}

std::string JsonFields::String(const json& j, const char* key, const std::string& where, bool required,
                               std::string fallback, KeyMatch match) {
  const json* v = Member(j, key, match);
  if (!v) {
    if (required) Fail(where + ": missing " + Quote(key));
    return fallback;
  }
  // A key present with the value null is not absent: it fails here instead of giving the fallback.
  if (!v->is_string()) Fail(where + ": " + Quote(key) + " must be a string");
  return v->get<std::string>();
}

double JsonFields::Number(const json& j, const char* key, const std::string& where, double fallback,
                          KeyMatch match) {
  const json* v = Member(j, key, match);
  if (!v) return fallback;
  if (!v->is_number()) Fail(where + ": " + Quote(key) + " must be a number");
  const double d = v->get<double>();
  if (!std::isfinite(d)) Fail(where + ": " + Quote(key) + " must be a finite number");
  return d;
}

std::int32_t JsonFields::Int(const json& j, const char* key, const std::string& where, std::int32_t fallback,
                             KeyMatch match) {
  const json* v = Member(j, key, match);
  if (!v) return fallback;
  // Goes by how the number is stored: 3 passes, while 3.0 and 3e0 are floating point and fail.
  if (!v->is_number_integer()) Fail(where + ": " + Quote(key) + " must be a whole number");
  // An unsigned value above the signed range reads as out of range, not as a negative one.
  if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(INT32_MAX))
    Fail(where + ": " + Quote(key) + " is out of range");
  // Large unsigned values are already refused, so this conversion keeps the value; -2147483649
  // gets this far and fails on the next line.
  const auto n = v->get<std::int64_t>();
  if (n < INT32_MIN || n > INT32_MAX) Fail(where + ": " + Quote(key) + " is out of range");
  return std::int32_t(n);
}

bool JsonFields::Bool(const json& j, const char* key, const std::string& where, bool fallback, KeyMatch match) {
  const json* v = Member(j, key, match);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(where + ": " + Quote(key) + " must be true or false");
  return v->get<bool>();
}

}  // namespace engine
