#pragma once
// JsonDocument: the one entry point for reading a JSON document from outside (settings, mod
// descriptions, weeks, stages, dialogue, lane-array charts). It refuses what the JSON library
// would let through silently: a NUL byte anywhere in the text (the library stops reading at a
// NUL after a complete value, so "{...}<NUL>anything" would pass as the part before it).
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonDocument {
 public:
  // The parsed document. Throws std::runtime_error "<what>: <reason>" for text that is not one
  // JSON value, holds a NUL byte, or goes on after its value.
  static nlohmann::json Parse(std::string_view text, const std::string& what);
  // The offset of the first NUL byte, or npos.
  static std::size_t FindNul(std::string_view text) { return text.find('\0'); }
};

}  // namespace engine
