#pragma once
// Parsing a JSON document read from outside content (a mod's meta.json, a stage file): the
// whole text must be one JSON value. A NUL byte inside it is refused rather than read as the
// end of the document, which would accept whatever came before it.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Gloamreel {

// Throws std::runtime_error starting with `what` ("meta.json") for a NUL byte or text that is
// not JSON (with the parser's reason).
inline nlohmann::json ParseContentJson(std::string_view text, const std::string& what) {
  if (const auto nul = text.find('\0'); nul != std::string_view::npos)
    throw std::runtime_error(what + " holds a NUL byte at byte " + std::to_string(nul));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(what + " is not valid JSON: " + e.what());
  }
}

}  // namespace Gloamreel
